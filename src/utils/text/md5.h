#pragma once

#include <array>
#include <cstdio>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

struct evp_md_ctx_st;

namespace VCX::Utils {

/// An MD5 digest: `update` any number of times, `finalize`, then read. A call out of that order complains on standard
/// error and changes nothing.
class MD5 {
public:
    using Digest = std::array<unsigned char, 16>;

    MD5();
    /// Each digests all of its input and finalizes. The file is closed.
    explicit MD5(std::string_view bytes);
    explicit MD5(std::istream& stream);
    explicit MD5(std::FILE* file);

    void update(std::string_view bytes);
    void update(std::istream& stream);
    /// Closes the file.
    void update(std::FILE* file);
    void finalize();

    /// Zeros before `finalize`.
    Digest raw_digest() const;
    /// 32 lower-case hexadecimal digits; empty before `finalize`.
    std::string hex_digest() const;

private:
    bool requireFinalized(const char* operation) const;

    /// Null once finalized.
    std::unique_ptr<evp_md_ctx_st, void (*)(evp_md_ctx_st*)> m_context;
    Digest m_digest{};
};

std::ostream& operator<<(std::ostream& stream, const MD5& digest);

} // namespace VCX::Utils
