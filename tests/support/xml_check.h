// A strict reader of well-formed XML, enough to hold generated documents
// to the rules a browser's parser applies: one root, tags that nest and
// close, quoted attributes once each, entity references that exist, UTF-8.
// It gives every element with its attributes and its own text, decoded.
#ifndef TESTS_XML_CHECK_H
#define TESTS_XML_CHECK_H

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace xmlcheck {

// The root has depth 0 and its children 1. Text on both sides of a child is joined, so an element
// holding x, a child and then y has the text "xy".
struct Element {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::string text;   // the character data directly inside it
    int depth = 0;
};

// After an error the list still holds the elements started before it, so test error before relying
// on the rest.
struct Document {
    std::string error;   // empty when well-formed
    std::vector<Element> elements;   // in document order
};

// Recursive descent over one cursor, p_: a method that reads something leaves p_ just after it.
// Failure travels up as false, with the reason kept in doc_.error. A reader is good for one
// document, since neither p_ nor doc_ is reset, and the string must outlive it.
class Reader {
public:
    explicit Reader(const std::string &s) : s_(s) {}

    // Checks the encoding of the whole input first, then steps through declaration, root element
    // and trailing blanks or comments to the very end. A DOCTYPE is not skipped: element() takes
    // its '<' and rejects the '!' as a bad name.
    Document read()
    {
        if (!validUtf8()) {
            fail("not UTF-8");
            return doc_;
        }
        if (s_.compare(0, 5, "<?xml") == 0) {
            const std::size_t e = s_.find("?>");
            if (e == std::string::npos) {
                fail("unclosed declaration");
                return doc_;
            }
            p_ = e + 2;
        }
        skipMisc();
        if (p_ >= s_.size() || s_[p_] != '<')
            fail("no root element");
        else if (element(0)) {
            skipMisc();
            if (p_ != s_.size())
                fail("content after the root element");
        }
        return doc_;
    }

private:
    const std::string &s_;
    std::size_t p_ = 0;
    Document doc_;

    // Keeps the first reason, because callers may fail again on the way out: an unclosed comment
    // moves p_ to the end, where element() would also report an unclosed element.
    bool fail(const std::string &why)
    {
        if (doc_.error.empty())
            doc_.error = why + " at byte " + std::to_string(p_);
        return false;
    }

    bool validUtf8() const
    {
        for (std::size_t i = 0; i < s_.size();) {
            const auto c = static_cast<unsigned char>(s_[i]);
            // n is the number of continuation bytes the lead byte announces, or -1 for a byte that
            // cannot lead. For C5 91 it is 1: one byte of the form 10xxxxxx must follow, and i
            // moves on by 2. A sequence cut off by the end of the input fails the size test.
            const int n = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
            if (n < 0 || i + std::size_t(n) >= s_.size())
                return false;
            for (int k = 1; k <= n; ++k)
                if ((static_cast<unsigned char>(s_[i + std::size_t(k)]) & 0xC0) != 0x80)
                    return false;
            i += std::size_t(n) + 1;
        }
        return true;
    }

    static bool nameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':'; }
    static bool nameChar(char c) { return nameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }
    static bool space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    void skipSpace()
    {
        while (p_ < s_.size() && space(s_[p_]))
            ++p_;
    }

    // Blanks and comments.
    void skipMisc()
    {
        for (;;) {
            skipSpace();
            if (s_.compare(p_, 4, "<!--") != 0)
                return;
            // The search starts past the opening mark, so its own dashes cannot also serve as the
            // close.
            const std::size_t e = s_.find("-->", p_ + 4);
            if (e == std::string::npos) {
                fail("unclosed comment");
                p_ = s_.size();
                return;
            }
            p_ = e + 3;
        }
    }

    bool name(std::string &out)
    {
        if (p_ >= s_.size() || !nameStart(s_[p_]))
            return false;
        const std::size_t a = p_;
        while (p_ < s_.size() && nameChar(s_[p_]))
            ++p_;
        out = s_.substr(a, p_ - a);
        return true;
    }

    // Character data up to a '<' (or the quote, in a value), references decoded.
    bool chars(std::string &out, char stop)
    {
        // A '<' ends the run even inside a quoted value; element() then finds no closing quote at
        // p_ and rejects the value.
        while (p_ < s_.size() && s_[p_] != stop && s_[p_] != '<') {
            if (s_[p_] != '&') {
                out.push_back(s_[p_++]);
                continue;
            }
            const std::size_t e = s_.find(';', p_);
            if (e == std::string::npos)
                return false;
            const std::string ref = s_.substr(p_ + 1, e - p_ - 1);
            static const std::map<std::string, std::string> named = {
                {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}};
            // A numeric reference becomes a single '?' whatever its number, so a test can see that
            // one stood there but not which.
            if (auto it = named.find(ref); it != named.end())
                out += it->second;
            else if (ref.size() > 1 && ref[0] == '#' && ref.find_first_not_of(ref[1] == 'x' ? "x0123456789abcdefABCDEF" : "0123456789", 1) == std::string::npos)
                out += '?';
            else
                return false;
            p_ = e + 1;
        }
        return true;
    }

    bool element(int depth)
    {
        ++p_;   // '<'
        Element el;
        el.depth = depth;
        if (!name(el.name))
            return fail("bad element name");
        for (;;) {
            const std::size_t before = p_;
            skipSpace();
            if (p_ >= s_.size())
                return fail("unclosed tag");
            if (s_[p_] == '/' || s_[p_] == '>')
                break;
            std::string a;
            // p_ == before means that no blank came ahead of this attribute, as in a="1"b="2",
            // which XML forbids.
            if (p_ == before || !name(a))
                return fail("bad attribute");
            skipSpace();
            if (p_ >= s_.size() || s_[p_] != '=')
                return fail("attribute without value");
            ++p_;
            skipSpace();
            if (p_ >= s_.size() || (s_[p_] != '"' && s_[p_] != '\''))
                return fail("unquoted attribute");
            const char q = s_[p_++];
            std::string v;
            if (!chars(v, q) || p_ >= s_.size() || s_[p_] != q)
                return fail("bad attribute value");
            ++p_;
            if (!el.attributes.emplace(a, v).second)
                return fail("attribute twice");
        }
        // Stored before its children, which gives document order. Reached by index from here on,
        // because a nested element() may grow the vector and move its contents.
        const std::size_t index = doc_.elements.size();
        doc_.elements.push_back(el);
        if (s_[p_] == '/') {
            if (s_.compare(p_, 2, "/>") != 0)
                return fail("bad empty tag");
            p_ += 2;
            return true;
        }
        ++p_;   // '>'
        for (;;) {
            std::string text;
            if (!chars(text, '<'))
                return fail("bad reference");
            doc_.elements[index].text += text;
            if (p_ >= s_.size())
                return fail("unclosed element " + el.name);
            // A comment, a closing tag and a child all start with '<', so the two longer marks are
            // tested first and whatever is left must be a child.
            if (s_.compare(p_, 4, "<!--") == 0) {
                skipMisc();
                continue;
            }
            if (s_.compare(p_, 2, "</") == 0) {
                p_ += 2;
                std::string closing;
                if (!name(closing) || closing != el.name)
                    return fail("</" + closing + "> closes <" + el.name + ">");
                skipSpace();
                if (p_ >= s_.size() || s_[p_] != '>')
                    return fail("bad closing tag");
                ++p_;
                return true;
            }
            if (!element(depth + 1))
                return false;
        }
    }
};

inline Document read(const std::string &xml)
{
    return Reader(xml).read();
}

} // namespace xmlcheck

#endif
