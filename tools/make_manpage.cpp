// Turns docs/command-line.md into the man page sondax.1 (roff). It knows
// the little Markdown that page uses: headings, paragraphs, "- " lists,
// fenced code, tables, `code` and **bold**.
//
//   make_manpage INPUT.md OUTPUT.1
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Roff escapes of one character: backslash and minus.
std::string escape(char c)
{
    if (c == '\\') return "\\e";
    if (c == '-') return "\\-";
    return std::string(1, c);
}

std::string escape(const std::string& text)
{
    std::string out;
    for (char c : text) out += escape(c);
    return out;
}

// A text line that starts with a dot or a quote would be read as a request.
std::string text_line(const std::string& roff)
{
    if (!roff.empty() && (roff[0] == '.' || roff[0] == '\'')) return "\\&" + roff + "\n";
    return roff + "\n";
}

// Inline marks: `code` and **bold** in bold, escaped pipes as pipes.
std::string inline_marks(const std::string& text)
{
    std::string out;
    bool code = false, bold = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '`') {
            code = !code;
            out += code ? "\\fB" : "\\fR";
        } else if (!code && text.compare(i, 2, "**") == 0) {
            bold = !bold;
            out += bold ? "\\fB" : "\\fR";
            ++i;
        } else if (text.compare(i, 2, "\\|") == 0) {
            out += '|';
            ++i;
        } else {
            out += escape(text[i]);
        }
    }
    return out;
}

// The cells of a table row "| a | b |"; an escaped pipe stays in its cell.
std::vector<std::string> cells(const std::string& row)
{
    std::vector<std::string> out;
    std::string cell;
    for (size_t i = 1; i < row.size(); ++i) {
        if (row[i] == '|' && row[i - 1] != '\\') {
            const size_t first = cell.find_first_not_of(' ');
            const size_t last = cell.find_last_not_of(' ');
            out.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
            cell.clear();
        } else {
            cell += row[i];
        }
    }
    return out;
}

bool is_rule_row(const std::string& line) { return line.find_first_not_of("|-: ") == std::string::npos; }

void convert(std::istream& in, std::ostream& out)
{
    out << ".TH SONDAX 1 \"\" \"sondax 2.0\" \"User Commands\"\n";
    std::string line;
    bool fenced = false;
    bool in_table = false;  // the first row of a table is its heading, left out
    while (std::getline(in, line)) {
        const bool table_row = line.rfind("|", 0) == 0;
        const bool heading_row = table_row && !in_table;
        in_table = table_row;
        if (line.rfind("```", 0) == 0) {
            fenced = !fenced;
            out << (fenced ? ".PP\n.nf\n.RS 4\n" : ".RE\n.fi\n");
        } else if (fenced) {
            out << text_line(escape(line));
        } else if (line.rfind("# ", 0) == 0) {
            // NAME is one line and SYNOPSIS the command's shape; the text before
            // the first section describes.
            out << ".SH NAME\nsondax \\- the SONDAX sound-sample editor on its emulated PC\n"
                   ".SH SYNOPSIS\n.B sondax\n[\\fIoptions\\fR] [\\fIFILE\\fR]\n.SH DESCRIPTION\n";
        } else if (line.rfind("## ", 0) == 0) {
            out << ".SH " << inline_marks(line.substr(3)) << "\n";
        } else if (table_row) {
            if (heading_row || is_rule_row(line)) continue;
            const std::vector<std::string> row = cells(line);
            out << ".TP\n" << text_line(inline_marks(row.empty() ? "" : row[0]));
            for (size_t i = 1; i < row.size(); ++i) out << text_line(inline_marks(row[i]));
        } else if (line.rfind("- ", 0) == 0) {
            out << ".IP \\(bu 2\n" << text_line(inline_marks(line.substr(2)));
        } else if (line.empty()) {
            out << ".PP\n";
        } else {
            const size_t first = line.find_first_not_of(' ');
            out << text_line(inline_marks(line.substr(first)));
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_manpage INPUT.md OUTPUT.1\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "make_manpage: cannot read %s\n", argv[1]);
        return 1;
    }
    std::ostringstream page;
    convert(in, page);
    std::ofstream out(argv[2]);
    out << page.str();
    if (!out) {
        std::fprintf(stderr, "make_manpage: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
