#pragma once

// What the backend-neutral part of the layer asks of the platform. Each backend defines these.

#include <optional>
#include <string>
#include <string_view>

#include "application.h"
#include "dialogs.h"

namespace vcl::platform {

// The full name of the running executable.
std::string ExecutablePath();

// text in lower case, by the platform's rules for every script.
std::string LowerCase(std::string_view text);

// Shows the error box modally over the active window.
void RunErrorBox(const TApplication::ErrorBox& box);
// Shows the warning box modally over the active window.
void RunWarningBox(const TApplication::WarningBox& box);
// Shows the question box modally over the active window and gives the user's answer.
TAnswer RunQuestionBox(const TApplication::QuestionBox& box);

// Runs the platform's file dialog modally over owner.
std::optional<std::string> RunFileDialog(const TFileDialogRequest& request, TForm& owner);

}  // namespace vcl::platform
