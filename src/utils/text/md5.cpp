/*
 * Computes MD5 through OpenSSL's digest interface. The context doubles as the state of the object:
 * while it exists, input is accepted and reading is refused; `finalize` stores the digest and
 * frees it, which reverses both. The constructors that take input run the whole sequence
 * themselves, and the stream and file updates feed the byte version in blocks.
 */
#include "utils/text/md5.h"

#include "common/util/invariant.h"
#include "utils/text/ascii.h"

#include <istream>
#include <openssl/evp.h>
#include <ostream>

namespace VCX::Utils {
namespace {

constexpr std::size_t kReadSize = 1024;

/// Fetched once: `EVP_md5()` searches the providers, under a lock, for every digest.
const EVP_MD* algorithm()
{
    static const EVP_MD* const md5 = [] {
        // Workers outlive `exit`, so the library must not clean up behind their backs.
        OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
        // "-fips" drops any demand for a FIPS provider from the default properties, since such a
        // provider does not offer MD5.
        return EVP_MD_fetch(nullptr, "MD5", "-fips");
    }();
    return md5;
}

} // namespace

MD5::MD5()
    : m_context(EVP_MD_CTX_new(), EVP_MD_CTX_free)
{
    // Tests the context first, as its allocation may give null.
    const bool started = m_context && EVP_DigestInit_ex(m_context.get(), algorithm(), nullptr);
    FRAG_ASSERT(started);
}

MD5::MD5(std::string_view bytes)
    : MD5()
{
    update(bytes);
    finalize();
}

MD5::MD5(std::istream& stream)
    : MD5()
{
    update(stream);
    finalize();
}

MD5::MD5(std::FILE* file)
    : MD5()
{
    update(file);
    finalize();
}

void MD5::update(std::string_view bytes)
{
    if (m_context)
        EVP_DigestUpdate(m_context.get(), bytes.data(), bytes.size());
    else
        std::fputs("MD5::update:  Can't update a finalized digest!\n", stderr);
}

void MD5::update(std::istream& stream)
{
    char buffer[kReadSize];
    while (stream.good()) {
        stream.read(buffer, sizeof buffer);
        // The read that meets the end of the stream still delivers a short block, so `gcount`
        // decides the length and not the buffer's size.
        update(std::string_view(buffer, stream.gcount()));
    }
}

void MD5::update(std::FILE* file)
{
    char buffer[kReadSize];
    // Ends on a count of 0, which `fread` returns for a read error as well as at the end.
    while (const std::size_t length = std::fread(buffer, 1, sizeof buffer, file))
        update(std::string_view(buffer, length));
    std::fclose(file);
}

void MD5::finalize()
{
    if (m_context)
        EVP_DigestFinal_ex(m_context.get(), m_digest.data(), nullptr);
    else
        std::fputs("MD5::finalize:  Already finalized this digest!\n", stderr);
    // From here on `update` and `finalize` only complain, and the digest can be read.
    m_context.reset();
}

bool MD5::requireFinalized(const char* operation) const
{
    if (m_context)
        std::fprintf(stderr, "MD5::%s:  Can't get digest if you haven't finalized the digest!\n", operation);
    return !m_context;
}

MD5::Digest MD5::raw_digest() const
{
    return requireFinalized("raw_digest") ? m_digest : Digest{};
}

std::string MD5::hex_digest() const
{
    if (!requireFinalized("hex_digest"))
        return {};
    std::string text;
    for (const unsigned char byte : m_digest)
        ascii::appendHex(text, byte);
    return text;
}

std::ostream& operator<<(std::ostream& stream, const MD5& digest)
{
    return stream << digest.hex_digest();
}

} // namespace VCX::Utils
