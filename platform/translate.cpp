#include "platform/translate.h"

#include <iconv.h>
#include <libintl.h>

#include <atomic>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

// gettext keeps the translations it found; this counter tells it that they
// may have changed (the gettext manual's way after a change of LANGUAGE).
extern "C" int _nl_msg_cat_cntr;

namespace platform {

namespace {

constexpr const char* Domain = "sondax";

std::mutex guard;
std::atomic<bool> translating{false};
// Each text asked for, with its translation, or nothing when it has none:
// the pointers handed out stay valid while the language stays.
std::unordered_map<std::string, std::optional<std::string>> translated;

// Code page 437 to UTF-8 by iconv; the text as it is when it cannot be
// converted (it then has no message id).
std::string Utf8(const char* text)
{
    iconv_t convert = iconv_open("UTF-8", "CP437");
    if (convert == reinterpret_cast<iconv_t>(-1)) return text;
    std::string in(text), out(in.size() * 4, '\0');
    char* from = in.data();
    char* to = out.data();
    size_t left = in.size(), room = out.size();
    const bool done = iconv(convert, &from, &left, &to, &room) != static_cast<size_t>(-1);
    iconv_close(convert);
    if (!done) return text;
    out.resize(out.size() - room);
    return out;
}

}  // namespace

void set_catalog_folder(const std::string& folder)
{
    std::lock_guard lock(guard);
    bindtextdomain(Domain, folder.c_str());
    // The catalog's texts come back in the screen's code page.
    bind_textdomain_codeset(Domain, "CP437");
    translated.clear();
    // gettext picks the catalog by LANGUAGE, which it ignores in the plain C
    // locale: messages take the C locale with UTF-8 instead. Both are set
    // here, before the host starts its threads: set_language later only
    // replaces the value of a variable that exists, which leaves the
    // environment's table in place for other threads' getenv.
    const char* messages = std::setlocale(LC_MESSAGES, nullptr);
    if (!messages || std::strcmp(messages, "C") == 0 || std::strcmp(messages, "POSIX") == 0) {
        std::setlocale(LC_MESSAGES, "C.UTF-8");
    }
    if (!std::getenv("LANGUAGE")) setenv("LANGUAGE", "", 1);
}

void set_language(const std::string& language)
{
    std::lock_guard lock(guard);
    translated.clear();
    translating = !language.empty();
    const char* now = std::getenv("LANGUAGE");
    if (translating && (!now || language != now)) {
        setenv("LANGUAGE", language.c_str(), 1);
        ++_nl_msg_cat_cntr;
    }
}

const char* translate(const char* text)
{
    if (!translating) return text;
    std::lock_guard lock(guard);
    auto known = translated.find(text);
    if (known == translated.end()) {
        const std::string id = Utf8(text);
        const char* found = dgettext(Domain, id.c_str());  // id itself when it has no translation
        std::optional<std::string> translation;
        if (found != id.c_str()) translation = found;
        known = translated.emplace(text, std::move(translation)).first;
    }
    return known->second ? known->second->c_str() : text;
}

}  // namespace platform
