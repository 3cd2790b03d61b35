#include "machine/dos_names.h"

#include <algorithm>
#include <map>
#include <set>

namespace machine {

namespace {

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Characters DOS allows in a file name besides letters and digits.
bool allowed_in_name(char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

bool all_allowed(std::string_view text) { return std::all_of(text.begin(), text.end(), allowed_in_name); }

// The allowed characters of a host name part, upper-cased, at most max of them.
std::string allowed_prefix(std::string_view part, size_t max)
{
    std::string out;
    for (char c : part) {
        if (out.size() == max) break;
        if (allowed_in_name(c)) out += upper(c);
    }
    return out;
}

// The alias of a host name with number n: NAME~N.EXT. The base shrinks as
// N grows, so that the name stays within 8 characters.
class Alias {
public:
    explicit Alias(const std::string& host_name)
    {
        // Leading dots mark hidden host files; they are not part of the name.
        const size_t start = std::min(host_name.find_first_not_of('.'), host_name.size());
        const std::string_view name = std::string_view(host_name).substr(start);
        const size_t dot = name.rfind('.');
        base_ = allowed_prefix(name.substr(0, dot), DosBaseChars - 2);
        if (base_.empty()) base_ = "_";
        if (dot != std::string_view::npos) extension_ = allowed_prefix(name.substr(dot + 1), DosExtensionChars);
    }

    // What the alias is made of: host names with the same parts share
    // their numbers.
    std::string parts() const { return base_ + "." + extension_; }

    std::string with(unsigned n) const
    {
        const std::string tail = "~" + std::to_string(n);
        std::string alias = base_.substr(0, DosBaseChars - tail.size()) + tail;
        if (!extension_.empty()) alias += "." + extension_;
        return alias;
    }

private:
    std::string base_;
    std::string extension_;
};

// One 8 + 3 field layout of a name or pattern (FCB form).
std::string field_form(std::string_view name)
{
    std::string out(DosBaseChars + DosExtensionChars, ' ');
    if (name == "." || name == "..") return out.replace(0, name.size(), name);
    const size_t dot = name.find('.');
    auto fill = [&out](std::string_view part, size_t start, size_t width) {
        for (size_t i = 0; i < part.size() && i < width; ++i) {
            if (part[i] == '*') {
                std::fill(out.begin() + start + i, out.begin() + start + width, '?');
                return;
            }
            out[start + i] = upper(part[i]);
        }
    };
    fill(name.substr(0, dot), 0, DosBaseChars);
    if (dot != std::string_view::npos) fill(name.substr(dot + 1), DosBaseChars, DosExtensionChars);
    return out;
}

}  // namespace

std::string upper_ascii(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), upper);
    return out;
}

std::optional<std::string> dos_form(std::string_view name)
{
    const size_t dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    const std::string_view extension = dot == std::string_view::npos ? "" : name.substr(dot + 1);
    if (base.empty() || !all_allowed(base) || !all_allowed(extension)) return std::nullopt;
    std::string out = upper_ascii(base.substr(0, DosBaseChars));
    if (!extension.empty()) out += "." + upper_ascii(extension.substr(0, DosExtensionChars));
    return out;
}

std::vector<std::string> short_names(const std::vector<std::string>& host_names)
{
    std::vector<std::string> result(host_names.size());
    std::set<std::string> taken;
    for (size_t i = 0; i < host_names.size(); ++i) {
        const std::string upper_name = upper_ascii(host_names[i]);
        if (dos_form(upper_name) == upper_name && taken.insert(upper_name).second) result[i] = upper_name;
    }
    // The lowest number free for each alias's parts: the numbers below the
    // last one given stay taken, so the next search starts there.
    std::map<std::string, unsigned> lowest_free;
    for (size_t i = 0; i < host_names.size(); ++i) {
        if (!result[i].empty()) continue;
        const Alias alias(host_names[i]);
        unsigned& n = lowest_free.try_emplace(alias.parts(), 1).first->second;
        while (taken.count(alias.with(n))) ++n;
        result[i] = alias.with(n);
        taken.insert(result[i]);
    }
    return result;
}

bool matches_pattern(std::string_view pattern, std::string_view short_name)
{
    const std::string fields = field_form(pattern);
    const std::string name = field_form(short_name);
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i] != '?' && fields[i] != name[i]) return false;
    return true;
}

}  // namespace machine
