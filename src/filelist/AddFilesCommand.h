#pragma once

class FileListModel;
class UserInteraction;

// "Add Word File(s)": the open-file dialog, each picked path appended in the order given.
void AddFilesByDialog(UserInteraction& ui, FileListModel& list);
