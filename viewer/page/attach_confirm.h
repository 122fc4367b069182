#pragma once
// The window's answer to ConfirmStart: a Yes/No question box with No as the default, so a
// stray Enter starts nothing. Kept out of attach.h, which links no Qt.
#include <string>

#include "platform/forms/services.h"

namespace orb::page {

constexpr int kStartQuestionStyle = forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2;

inline bool ConfirmByMsgBox(const std::string& question) {
    return forms::MsgBox(question, kStartQuestionStyle) == forms::vbYes;
}

} // namespace orb::page
