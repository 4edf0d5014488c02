/*
 * Creates a uniquely named file in the temporary directory, fills it, and deletes it when the
 * object is destroyed. Copying is disabled because two owners would remove the same path.
 */
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

/// A file of its own for one test, removed with the object.
class TempFile {
public:
    explicit TempFile(std::string_view contents = {})
        : m_path(std::filesystem::temp_directory_path() / "frag-test-XXXXXX")
    {
        // mkstemp writes the unique name over the X characters in m_path itself and creates the
        // file, so this must come before the path is used.
        close(mkstemp(m_path.data()));
        std::ofstream(m_path, std::ios::binary) << contents;
    }
    ~TempFile() { unlink(m_path.c_str()); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const std::string& path() const { return m_path; }

    // Reads the file anew on each call and so sees what other code has written since.
    std::string contents() const
    {
        std::ostringstream text;
        text << std::ifstream(m_path, std::ios::binary).rdbuf();
        return text.str();
    }

private:
    std::string m_path;
};
