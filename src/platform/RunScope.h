#pragma once

// While one lives, what holds for a whole run may be remembered (a folder's real path, the
// folder of our locks); a new outermost one starts a new run, which remembers afresh. Scopes
// nest: a batch run inside a command's run belongs to that run.
class RunScope {
public:
    RunScope();
    ~RunScope();
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

    // 0 outside any run, else a number that no other run of this process had.
    static unsigned current();
};
