// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Run-time errors as the control code raises and catches them: a number, as the handlers test
// it ("error 481 skips the picture, any other error the whole drawing").
#include <stdexcept>
#include <string>

namespace activex {

inline constexpr int errInvalidProcedureCall = 5;
inline constexpr int errTypeMismatch = 13;
inline constexpr int errObjectMissing = 91;
inline constexpr int errInvalidPropertyValue = 380;
inline constexpr int errCantCreateObject = 429;
inline constexpr int errNotSupported = 438;
inline constexpr int errDllEntryNotFound = 453;
inline constexpr int errInvalidPicture = 481;

class RuntimeError : public std::runtime_error {
  public:
    explicit RuntimeError(int number)
        : std::runtime_error("run-time error " + std::to_string(number)), Number(number) {}
    int Number;
};

[[noreturn]] inline void Raise(int number) {
    throw RuntimeError(number);
}

} // namespace activex
