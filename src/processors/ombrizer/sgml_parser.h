#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// One attribute of a start tag. Both texts point into the document, as written.
struct attr_t {
    std::string_view name;
    std::string_view value; ///< Without its quotes; empty when there is no "=".
};

/// One token. Its texts point into the document and last for the callback only.
struct tag_t {
    std::string_view source; ///< All of the token.
    std::string_view name;   ///< Of a start tag, or with its "/" of an end tag.
    std::span<const attr_t> attributes;
};

/// A forgiving tokenizer for HTML and its like. It reports tokens to a subclass and never changes the document.
///
/// A tag ends at its first ">", even inside quotes. The content of an opaque element is one text token, which ends at
/// exactly "</name>" in any case. What is unfinished at the end, or follows a NUL, is never reported.
class CSGMLParser {
public:
    virtual ~CSGMLParser() = default;

    /// A whole document, in place, in time linear in its length.
    void parse(std::string_view document);

    /// A document in pieces, then `close`. The tokens are the same however it is cut, but an unfinished one is scanned
    /// anew with every piece.
    void parse_segment(std::string_view piece);
    void close();

    /// Readies the tokenizer for another document.
    void reset();

    /// "script", "style", "plaintext" and "xmp" are opaque from the start. Names compare without regard to case.
    void addOpaqueTag(std::string_view name);
    bool isOpaqueTag(std::string_view name) const;

protected:
    virtual void init() {}
    virtual void start(const tag_t&) {}
    virtual void end(const tag_t&) {}
    virtual void text(const tag_t&) {}
    virtual void comment(const tag_t&) {}
    virtual void declaration(const tag_t&) {}
    virtual void process(const tag_t&) {}
    virtual void final(std::string_view /*document*/) {}

    /// For `start`: makes the element that has just begun opaque.
    void enterOpaqueElement(std::string_view name);
    /// Where a text of the current token begins in the document.
    std::size_t offsetOf(std::string_view piece) const { return piece.data() - m_document.data(); }

private:
    using Callback = void (CSGMLParser::*)(const tag_t&);
    /// How long the token was; nothing when it has not arrived whole.
    using Consumed = std::optional<std::size_t>;

    void tokenize(std::string_view document);
    Consumed readToken(std::string_view rest);
    Consumed readOpaqueContent(std::string_view rest);
    Consumed readThrough(std::string_view rest, std::string_view terminator, Callback callback);
    Consumed parse_tag(std::string_view rest);

    std::vector<std::string> m_opaqueTags{"script", "style", "plaintext", "xmp"};
    std::string m_received;
    std::string_view m_document;
    std::size_t m_resumeOffset = 0;
    std::string m_closingText; ///< Of the opaque element that is open; else empty.
    std::vector<attr_t> m_attributes;
};
