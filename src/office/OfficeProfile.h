#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

namespace office {

// The private folder one LibreOffice of ours runs in (its profile, its temporary files, what it
// writes for us), made under TMPDIR, marked as ours and locked for as long as it is in use. It
// goes at the end together with the pipe sockets that LibreOffice made: it puts them in /tmp,
// whatever TMPDIR says, and leaves them there when it is stopped. A profile whose process died
// without removing it (killed, or stopped twice over with Ctrl-C) is removed, its sockets too,
// by the next start; only one that proves ours (our name, our user, our mark sealed to that
// very folder) and that no live process holds.
class OfficeProfile {
public:
    // Throws OfficeError(Unavailable) if the folder cannot be made.
    OfficeProfile();
    ~OfficeProfile();
    OfficeProfile(const OfficeProfile&) = delete;
    OfficeProfile& operator=(const OfficeProfile&) = delete;

    const std::string& path() const { return m_path; }
    // Notes in the mark the sockets process `pid` has bound, to go with the profile.
    void keepSocketsOf(pid_t pid);
    // Notes sockets by name, before they exist: a process killed while it starts leaves them too.
    void keepSockets(const std::vector<std::string>& paths);
    // Removes the sockets noted and the folder with everything in it.
    void remove();
    // Removes, once per process and temporary folder, the profiles there that are ours and that
    // no live process holds (a start calls it; a run that may never start LibreOffice may too).
    static void removeStale();

private:
    void writeMark();

    std::string m_path;
    int m_fd = -1; // the folder itself, under an exclusive flock while it is in use
    ino_t m_inode = 0;
    std::vector<std::string> m_sockets;
};

} // namespace office
