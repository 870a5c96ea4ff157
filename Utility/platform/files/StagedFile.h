#pragma once
// Replacing a file in two steps: Stage writes the new content into a temporary file beside it and
// flushes it to disk; Commit renames it over the old file. Until Commit the old file is untouched,
// so a crash or a failure at any point leaves either the old or the new file, never a mix.
#include <string>
#include <string_view>

namespace platform {

class StagedFile {
public:
    StagedFile() = default;
    ~StagedFile();  // removes a temporary file that was never committed
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    enum class Mode {
        KeepExisting,  // an existing file's mode (within newMode) and DOS attributes carry over
        Exactly,       // always newMode, nothing carried over, whatever is there (private files)
    };
    // False when the temporary file cannot be written, or (KeepExisting) when path exists but
    // is not a regular file.
    bool Stage(const std::string& path, std::string_view data, unsigned newMode, Mode mode);
    // False, leaving the old file, when the rename fails.
    bool Commit();

    const std::string& TemporaryPath() const { return temp_; }

private:
    void Discard();
    std::string path_;
    std::string temp_;
};

}  // namespace platform
