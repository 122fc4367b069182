#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The attached program of the ORB tour.
echo "Hello from the program attached to the ORB tour."
