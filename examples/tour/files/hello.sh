#!/bin/sh
# The attached program of the ORB tour.
echo "Hello from the program attached to the ORB tour."
