// The editor's messages in the user's language, by gettext. The texts in the
// code are the German originals in code page 437; a catalog (po/<lang>.po,
// built into <share>/locale/<lang>/LC_MESSAGES/sondax.mo) has their UTF-8
// form as message ids. Without a language every text stays as it is.
#pragma once

#include <string>

namespace platform {

// The folder that holds the catalogs (<prefix>/share/locale, or share/locale
// in the build tree); set by the host before the editor starts and before
// it starts other threads (it sets up the process's message locale).
void set_catalog_folder(const std::string& folder);

// The gettext name of the language the messages are shown in ("en"); empty
// for the German originals.
void set_language(const std::string& language);

// The translation of a code page 437 text into the chosen language, in code
// page 437; text itself without a language or without a translation. The
// result stays valid until the language or the catalog folder changes.
const char* translate(const char* text) __attribute__((format_arg(1)));

}  // namespace platform

// TR("...") translates a text where it is shown; TR_NOOP("...") marks one
// that is translated later, where it is shown (a table or a constant).
// xgettext finds both: --keyword=TR --keyword=TR_NOOP.
#define TR(text) ::platform::translate(text)
#define TR_NOOP(text) text
