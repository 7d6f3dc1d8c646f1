#pragma once
// Writing a file so that its name never holds a partial one: the bytes go to a fresh
// temporary file beside it, which then takes the name over. No SDL here.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

namespace gladewend {

// Writes `bytes` to a new file in `path`'s directory (created exclusively, never through a
// link), checks every write and the close, and renames it to `path`, replacing whatever entry
// had that name (a link included, which is never followed). On any failure the temporary file
// is removed and a Failure says "cannot write <what> <path>: <reason>". Once `cancelled` says
// yes the file is dropped the same way and false is returned.
bool replace_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, const std::string& what,
                  const std::function<bool()>& cancelled = [] { return false; });

// From now on, a signal whose default action ends the process (SIGHUP, SIGQUIT, SIGPIPE,
// SIGUSR1, SIGALRM, …; not SIGINT and SIGTERM, which a mode handles itself) first removes the
// temporary files being written, then ends the process as it would have. A signal the process
// ignores (SIGHUP under nohup) stays ignored. Only SIGKILL can still leave a temporary file.
void remove_temporaries_on_fatal_signals();

// The temporary name used for `path`: hidden, in the same directory, unique to this call.
std::filesystem::path temporary_name(const std::filesystem::path& path);

}  // namespace gladewend
