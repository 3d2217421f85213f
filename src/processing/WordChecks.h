#pragma once

#include <memory>

class UserInteraction;
class WordDocument;

// The checks that guard the work against an unusable word-processor environment.
// None of them shows the error report: their failures are passed over silently.

// At start-up: a word-processor instance can be created; otherwise tells the user and
// ends the program.
void CheckWordInstance(UserInteraction& ui);
// A word processor of this user is already running.
bool IsWordRunning();
// Asks whether to go on when one runs, naming the program and its process and how to end
// it here; true tells the caller not to run.
bool WarnIfWordOpen(UserInteraction& ui);
// Lifts protection that needs no password; true (after telling the user, where the
// document's name can be read) when the document stays protected or cannot be checked.
bool CheckProtection(UserInteraction& ui, const std::shared_ptr<WordDocument>& document);
