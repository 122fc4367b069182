// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Starting other programs. A program gets its arguments as a vector, exactly as given: there
// is no shell in between, so no file name or setting can change what runs. The start itself
// is the Programs service, so tests record starts instead of making processes.
#include <string>
#include <vector>

#include "platform/services/services.h"

namespace process {

using services::ShellWindow;

// Starts the program and does not wait for it. False when nothing could be started: an empty
// program, one that is not found or cannot be executed.
bool Shell(const std::string& program, const std::vector<std::string>& arguments,
           ShellWindow window = ShellWindow::NormalFocus);

// The same with everything a start can say, the working directory among it.
bool Shell(const services::ProgramStart& request);

// A program that comes with this one: `name` in `ownDir` when it is there and can run, else
// the bare name, which a start looks up in PATH.
std::string Companion(const std::string& ownDir, const std::string& name);

// The file a start of `program` would run: a name with a "/" as it stands, a bare name the
// first match in PATH; "" when that is no executable file.
std::string Locate(const std::string& program);

// The real start: a detached process, reaped by nobody but the system.
bool StartDetached(const services::ProgramStart& request);

// Replaces this process with a fresh start of its own program, given `arguments`. Returns
// only when that could not be done, with errno saying why.
void StartAgain(const std::vector<std::string>& arguments);

// Starts the program through the Programs service and waits for it: its exit status, or -1.
int Run(const services::ProgramStart& request, std::string& standardError);
// The real run: a child of this process, waited for, its standard error read through a pipe.
int RunAndWait(const services::ProgramStart& request, std::string& standardError);

} // namespace process
