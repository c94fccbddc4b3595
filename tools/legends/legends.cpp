// Writes the key legends from the controls' tables (src/app/controls.h and
// src/platform/controls.h): the README's controls, the manual page's, the
// help text's two controls pages, and the web page's two lists and its touch
// bar's buttons.
//
//   legends SOURCE_DIR           rewrites the legends in place
//   legends --check SOURCE_DIR   names each legend that differs; fails if any does
//
// In the README, the manual page and the web page a legend stands between
// the lines "begin written: NAME" and "end written: NAME"; in the help text
// it is every page whose heading starts "--- CONTROLS".
#include "app/app.h"
#include "app/controls.h"
#include "platform/controls.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// ---- The tables' words -------------------------------------------------------------
std::string join(const std::vector<std::string>& parts, const char* between)
{
    std::string out;
    for (const std::string& part : parts)
        out += (out.empty() ? "" : between) + part;
    return out;
}

const char* button_name(Gp2xButton button) { return BUTTON_NAMES[button].name; }

std::vector<std::string> keys_of(Gp2xButton button)
{
    std::vector<std::string> names;
    for (const KeyButton& k : KEY_BUTTONS)
        if (k.button == button)
            names.push_back(k.name);
    return names;
}

std::vector<Gp2xButton> buttons_of(const Control& c)
{
    std::vector<Gp2xButton> buttons;
    for (Gp2xButton b : c.buttons)
        if (control_uses(c, b))
            buttons.push_back(b);
    return buttons;
}

// The control's buttons by name: "B, X", or for a pair "stick left / right".
std::string buttons_text(const Control& c)
{
    const std::vector<Gp2xButton> buttons = buttons_of(c);
    std::vector<std::string> names;
    for (Gp2xButton b : buttons)
        names.push_back(button_name(b));
    if (c.pair && names.size() == 2) {
        const std::string stick = "stick ";
        if (names[0].compare(0, stick.size(), stick) == 0 && names[1].compare(0, stick.size(), stick) == 0)
            names[1].erase(0, stick.size());
        return names[0] + " / " + names[1];
    }
    return join(names, ", ");
}

// The keys of the control's buttons: "B, Enter, Space, X", or for a pair
// "Left, keypad 4 / Right, keypad 6".
std::vector<std::vector<std::string>> key_groups(const Control& c)
{
    std::vector<std::vector<std::string>> groups;
    for (Gp2xButton b : buttons_of(c)) {
        const std::vector<std::string> keys = keys_of(b);
        if (c.pair || groups.empty())
            groups.push_back(keys);
        else
            groups.back().insert(groups.back().end(), keys.begin(), keys.end());
    }
    return groups;
}

std::string keys_text(const Control& c)
{
    std::vector<std::string> groups;
    for (const std::vector<std::string>& keys : key_groups(c))
        groups.push_back(join(keys, ", "));
    return join(groups, " / ");
}

// Each button's main key alone, for the short legend: "Enter, X", "Left / Right".
std::string main_keys_text(const Control& c)
{
    std::vector<std::string> keys;
    for (Gp2xButton b : buttons_of(c))
        keys.push_back(keys_of(b).front());
    return join(keys, c.pair ? " / " : ", ");
}

std::string action_text(const Control& c)
{
    return std::string(c.action) + (c.aids ? " (player aids on)" : "");
}

std::string capitalised(std::string text)
{
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

constexpr ControlPlace PLACES[] = {PLACE_TITLE, PLACE_GAME, PLACE_MENU, PLACE_HELP};

const char* place_heading(ControlPlace place)
{
    switch (place) {
    case PLACE_TITLE: return "On the title screen";
    case PLACE_GAME: return "In the game";
    case PLACE_MENU: return "In the options menu";
    case PLACE_HELP: return "In the help viewer";
    }
    return "";
}

// The place in a word, for a table's first column or a list item's start.
const char* place_word(ControlPlace place)
{
    switch (place) {
    case PLACE_TITLE: return "title screen";
    case PLACE_GAME: return "game";
    case PLACE_MENU: return "menu";
    case PLACE_HELP: return "help";
    }
    return "";
}

// ---- The README: a Markdown table each --------------------------------------------
Lines readme_controls()
{
    Lines out = {"| where | action | GP2X Wiz | desktop and web page |", "|---|---|---|---|"};
    for (const Control& c : CONTROLS) {
        const bool buttons = !buttons_of(c).empty();
        std::string wiz = buttons ? buttons_text(c) : "";
        std::string desktop = buttons ? keys_text(c) : "";
        if (c.touch) {
            wiz += (buttons ? ", or " : "") + std::string(c.touch);
            desktop += (buttons ? ", or " : "") + std::string(c.mouse);
        }
        out.push_back("| " + std::string(place_word(c.place)) + " | " + action_text(c) + " | " + wiz +
                      " | " + desktop + " |");
    }
    out.push_back("");
    out.push_back("Each key and the console button it stands for (a diagonal is both its directions at once):");
    out.push_back("");
    out.push_back("| keys | GP2X Wiz button |");
    out.push_back("|---|---|");
    for (const ButtonName& b : BUTTON_NAMES)
        if (!keys_of(b.button).empty())
            out.push_back("| " + join(keys_of(b.button), ", ") + " | " + b.name + " |");
    return out;
}

// ---- The manual page: roff ------------------------------------------------------------
// A minus on its own is a minus sign in roff.
std::string roff(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool alone = text[i] == '-' && (i == 0 || text[i - 1] == ' ') &&
                           (i + 1 == text.size() || text[i + 1] == ' ');
        out += alone ? std::string("\\-") : std::string(1, text[i]);
    }
    return out;
}

std::string roff_argument(const std::string& text)
{
    return text.find(' ') == std::string::npos ? roff(text) : "\"" + roff(text) + "\"";
}

// The keys in bold between roman separators: .BR Left ", " "keypad 4" " / " ...
std::string roff_keys(const std::vector<std::vector<std::string>>& groups)
{
    std::vector<std::string> arguments;
    for (size_t g = 0; g < groups.size(); ++g) {
        for (size_t k = 0; k < groups[g].size(); ++k) {
            if (!arguments.empty())
                arguments.push_back(k == 0 ? "\" / \"" : "\", \"");
            arguments.push_back(roff_argument(groups[g][k]));
        }
    }
    return (arguments.size() == 1 ? ".B " : ".BR ") + join(arguments, " ");
}

Lines manual_controls()
{
    Lines out;
    for (ControlPlace place : PLACES) {
        out.push_back(".SS " + std::string(place_heading(place)));
        for (const Control& c : CONTROLS) {
            if (c.place != place)
                continue;
            out.push_back(".TP");
            const bool buttons = !buttons_of(c).empty();
            if (buttons) {
                out.push_back(roff_keys(key_groups(c)));
                std::string text = capitalised(action_text(c));
                if (c.mouse)
                    text += " (or " + std::string(c.mouse) + ")";
                out.push_back(roff(text) + ".");
            } else {
                out.push_back(".I mouse");
                out.push_back(roff(capitalised(action_text(c)) + " (" + c.mouse + ")") + ".");
            }
        }
    }
    out.push_back(".SS The keys as the console's buttons");
    out.push_back("A diagonal is both its directions at once.");
    for (const ButtonName& b : BUTTON_NAMES) {
        if (keys_of(b.button).empty())
            continue;
        out.push_back(".TP");
        out.push_back(roff_keys({keys_of(b.button)}));
        out.push_back(roff(b.name));
    }
    return out;
}

// ---- The help text: 53 columns in two ---------------------------------------------------
constexpr size_t HELP_WIDTH = HELP_COLUMNS;
constexpr size_t HELP_GAP = 19;     // where the second column starts

Lines wrapped(const std::string& text, size_t width)
{
    Lines out;
    std::istringstream words(text);
    std::string word, line;
    while (words >> word) {
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty())
        out.push_back(line);
    return out;
}

// A heading as the help text draws them: "--- NAME ----...", 53 wide.
std::string help_heading(const std::string& name)
{
    std::string line = "--- " + name + " ";
    line.append(HELP_WIDTH - line.size(), '-');
    return line;
}

// LEFT in the first column, TEXT wrapped in the second; a LEFT too wide for
// its column stands on a line of its own.
void help_row(Lines* out, const std::string& left, const std::string& text)
{
    const Lines lines = wrapped(text, HELP_WIDTH - HELP_GAP);
    size_t first = 0;
    if (left.size() >= HELP_GAP) {
        out->push_back(left);
    } else {
        out->push_back(left + std::string(HELP_GAP - left.size(), ' ') + lines[0]);
        first = 1;
    }
    for (size_t i = first; i < lines.size(); ++i)
        out->push_back(std::string(HELP_GAP, ' ') + lines[i]);
}

Lines help_controls()
{
    Lines out = {help_heading("CONTROLS ON THE CONSOLE")};
    for (ControlPlace place : PLACES) {
        for (bool aids : {false, true}) {
            bool first = true;
            for (const Control& c : CONTROLS) {
                if (c.place != place || c.aids != aids)
                    continue;
                if (first)
                    out.push_back(std::string(place_heading(place)) + (aids ? ", with the player aids on:" : ":"));
                first = false;
                if (buttons_of(c).empty())
                    help_row(&out, "touchscreen", std::string(c.action) + " (" + c.touch + ")");
                else
                    help_row(&out, buttons_text(c),
                             c.action + (c.touch ? " (or " + std::string(c.touch) + ")" : std::string()));
            }
        }
    }
    out.push_back("");
    out.push_back(help_heading("CONTROLS ON THE DESKTOP"));
    out.push_back("Each console button and the keys that stand for it");
    out.push_back("(a diagonal is both its directions at once):");
    for (const ButtonName& b : BUTTON_NAMES)
        if (!keys_of(b.button).empty())
            help_row(&out, b.name, join(keys_of(b.button), ", "));
    for (const std::string& line :
         wrapped("Any mouse button stands for the touchscreen: a click is a tap, a quick drag of "
                 "more than 25 pixels a swipe. Closing the window ends the game.",
                 HELP_WIDTH))
        out.push_back(line);
    out.push_back("");
    return out;
}

// ---- The web page: two lists ------------------------------------------------------------
std::string html(const std::string& text)
{
    std::string out;
    for (char ch : text) {
        if (ch == '&')
            out += "&amp;";
        else if (ch == '<')
            out += "&lt;";
        else if (ch == '>')
            out += "&gt;";
        else
            out += ch;
    }
    return out;
}

std::string html_item(const std::string& term, const Control& c, const std::string& way)
{
    const std::string place = c.place == PLACE_GAME ? "" : std::string(place_word(c.place)) + ": ";
    return "      <dt>" + html(term) + "</dt><dd>" + html(place + action_text(c) + way) + "</dd>";
}

// The game's controls in sight and the others folded away, each control as
// ITEM gives it (or leaves it out, with an empty string).
Lines web_legend(const char* kind, std::string (*item)(const Control&), const char* last_item)
{
    Lines out = {"  <div class=\"keys " + std::string(kind) + "\">", "    <dl>"};
    for (const Control& c : CONTROLS)
        if (c.place == PLACE_GAME && !item(c).empty())
            out.push_back(item(c));
    out.push_back("    </dl>");
    out.push_back("    <details><summary>The title screen, the menu and the help</summary><dl>");
    for (const Control& c : CONTROLS)
        if (c.place != PLACE_GAME && !item(c).empty())
            out.push_back(item(c));
    if (last_item)
        out.push_back(last_item);
    out.push_back("    </dl></details>");
    out.push_back("  </div>");
    return out;
}

// With a keyboard: the main keys and the mouse (the help lists every key).
std::string keyboard_item(const Control& c)
{
    if (buttons_of(c).empty())
        return html_item("mouse", c, " (" + std::string(c.mouse) + ")");
    return html_item(main_keys_text(c), c, c.mouse ? " (or " + std::string(c.mouse) + ")" : "");
}

Lines web_keyboard()
{
    return web_legend("keyboard", keyboard_item,
                      "      <dt>every key</dt><dd>the game's Help, on its page CONTROLS ON THE DESKTOP</dd>");
}

// On a touch screen: the touch bar's buttons and the finger.
std::string touch_item(const Control& c)
{
    std::vector<std::string> labels;
    for (Gp2xButton b : buttons_of(c))
        if (BUTTON_NAMES[b].touch_label)
            labels.push_back(BUTTON_NAMES[b].touch_label);
    if (c.pair && labels.size() < 2)
        labels.clear();   // half a pair does nothing a player would want
    if (!labels.empty())
        return html_item(join(labels, c.pair ? " / " : ", "), c,
                         c.touch ? " (or " + std::string(c.touch) + ")" : "");
    if (c.touch)
        return html_item("finger", c, " (" + std::string(c.touch) + ")");
    return "";
}

Lines web_touch() { return web_legend("touch", touch_item, nullptr); }

// ---- The web page's touch bar ----------------------------------------------------------
// The bar as the page lays it out: the aids' row (hidden until the game
// shows the aids, redo greyed until there is a move to redo), the main row,
// and the stick's pad. Each button by its id and the key it sends
// (data-key); its label and its legend are those of the button that key
// stands for.
enum BarGroup { AIDS_ROW, MAIN_ROW, PAD };
struct BarButton {
    BarGroup group;
    const char* id;
    SDLKey key;
    bool greyed;   // aria-disabled as the page opens
};
constexpr BarButton TOUCH_BAR[] = {
    {AIDS_ROW, "take-back", SDLK_y, false},
    {AIDS_ROW, "hint", SDLK_h, false},
    {AIDS_ROW, "redo", SDLK_r, true},
    {MAIN_ROW, "menu-button", SDLK_m, false},
    {MAIN_ROW, "back-button", SDLK_a, false},
    {MAIN_ROW, "ok-button", SDLK_x, false},
    {PAD, "up-button", SDLK_UP, false},
    {PAD, "left-button", SDLK_LEFT, false},
    {PAD, "down-button", SDLK_DOWN, false},
    {PAD, "right-button", SDLK_RIGHT, false},
};

constexpr Gp2xButton key_button(SDLKey key)
{
    for (const KeyButton& k : KEY_BUTTONS)
        if (k.key == key)
            return k.button;
    return GP2X_BUTTON_NONE;
}

// Every key of the bar stands for a button with a touch label, and every
// button with one is on the bar once.
constexpr bool bar_matches_labels()
{
    for (const BarButton& b : TOUCH_BAR) {
        const Gp2xButton button = key_button(b.key);
        if (button == GP2X_BUTTON_NONE || !BUTTON_NAMES[button].touch_label)
            return false;
    }
    for (const ButtonName& name : BUTTON_NAMES) {
        int times = 0;
        for (const BarButton& b : TOUCH_BAR)
            times += key_button(b.key) == name.button ? 1 : 0;
        if (times != (name.touch_label ? 1 : 0))
            return false;
    }
    return true;
}
static_assert(bar_matches_labels(), "the touch bar holds each button with a touch label once");

// <button ... data-key="KEY">LABEL<small>NAME</small></button>. The pad's
// buttons show an arrow over the label and hide the legend, so they carry
// their label as their name too.
std::string bar_button(const BarButton& b)
{
    const ButtonName& name = BUTTON_NAMES[key_button(b.key)];
    const std::string label = html(name.touch_label);
    return std::string(b.group == PAD ? "  " : "    ") + "<button type=\"button\" id=\"" + b.id +
           "\" data-key=\"" + std::to_string(b.key) + "\"" + (b.greyed ? " aria-disabled=\"true\"" : "") +
           (b.group == PAD ? " aria-label=\"" + label + "\"" : "") + ">" + label + "<small>" + html(name.name) +
           "</small></button>";
}

Lines web_touch_bar()
{
    Lines out = {"<nav id=\"touch-bar\" aria-label=\"The console's buttons\">"};
    for (BarGroup row : {AIDS_ROW, MAIN_ROW}) {
        out.push_back(row == AIDS_ROW ? "  <div class=\"row\" id=\"aids-row\" hidden>"
                                      : "  <div class=\"row\" id=\"main-row\">");
        for (const BarButton& b : TOUCH_BAR)
            if (b.group == row)
                out.push_back(bar_button(b));
        out.push_back("  </div>");
    }
    out.push_back("</nav>");
    out.push_back("<div id=\"pad\" role=\"group\" aria-label=\"The stick\">");
    for (const BarButton& b : TOUCH_BAR)
        if (b.group == PAD)
            out.push_back(bar_button(b));
    out.push_back("</div>");
    return out;
}

// ---- Files ------------------------------------------------------------------------------
bool read_lines(const std::string& path, Lines* lines)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line))
        lines->push_back(line);
    return true;
}

bool write_lines(const std::string& path, const Lines& lines)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines)
        out << line << '\n';
    return static_cast<bool>(out.flush());
}

// The lines [*begin, *end) of the legend in FILE: between its marker lines,
// or for the help text its controls pages up to the next page's heading.
bool find_legend(const Lines& file, const std::string& name, size_t* begin, size_t* end)
{
    if (name == "help") {
        size_t i = 0;
        while (i < file.size() && file[i].rfind("--- CONTROLS", 0) != 0)
            ++i;
        if (i == file.size())
            return false;
        *begin = i;
        while (i < file.size() && (file[i].rfind("--- ", 0) != 0 || file[i].rfind("--- CONTROLS", 0) == 0))
            ++i;
        *end = i;
        return true;
    }
    const std::string opening = "begin written: " + name, closing = "end written: " + name;
    for (size_t i = 0; i < file.size(); ++i) {
        if (file[i].find(opening) == std::string::npos)
            continue;
        for (size_t j = i + 1; j < file.size(); ++j) {
            if (file[j].find(closing) != std::string::npos) {
                *begin = i + 1;
                *end = j;
                return true;
            }
        }
    }
    return false;
}

struct Legend {
    const char* file;   // in the source tree
    const char* name;
    Lines (*write)();
};
const Legend LEGENDS[] = {
    {"README.md", "controls", readme_controls},
    {"desktop/mancala.6.in", "controls", manual_controls},
    {"assets/help.txt", "help", help_controls},
    {"web/index.html", "keyboard", web_keyboard},
    {"web/index.html", "touch", web_touch},
    {"web/index.html", "buttons", web_touch_bar},
};

// The first line where two legends differ, for the message.
std::string first_difference(const Lines& was, const Lines& wanted)
{
    for (size_t i = 0; i < was.size() || i < wanted.size(); ++i) {
        const std::string a = i < was.size() ? was[i] : "(nothing)";
        const std::string b = i < wanted.size() ? wanted[i] : "(nothing)";
        if (a != b)
            return "line " + std::to_string(i + 1) + " of the legend is\n    " + a + "\n  where the tables give\n    " + b;
    }
    return "";
}

}  // namespace

int main(int argc, char** argv)
{
    const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: legends [--check] SOURCE_DIR\n");
        return 2;
    }
    const std::string root = argv[argc - 1];
    int faults = 0;
    for (const Legend& legend : LEGENDS) {
        const std::string path = root + "/" + legend.file;
        Lines file;
        size_t begin = 0, end = 0;
        if (!read_lines(path, &file) || !find_legend(file, legend.name, &begin, &end)) {
            std::fprintf(stderr, "%s: no legend \"%s\" found\n", legend.file, legend.name);
            ++faults;
            continue;
        }
        const Lines was(file.begin() + static_cast<long>(begin), file.begin() + static_cast<long>(end));
        const Lines wanted = legend.write();
        if (was == wanted)
            continue;
        if (check) {
            std::fprintf(stderr, "%s: the legend \"%s\" differs from the tables (make legends writes it): %s\n",
                         legend.file, legend.name, first_difference(was, wanted).c_str());
            ++faults;
            continue;
        }
        file.erase(file.begin() + static_cast<long>(begin), file.begin() + static_cast<long>(end));
        file.insert(file.begin() + static_cast<long>(begin), wanted.begin(), wanted.end());
        if (!write_lines(path, file)) {
            std::fprintf(stderr, "%s: could not be written\n", legend.file);
            ++faults;
            continue;
        }
        std::printf("%s: legend \"%s\" written\n", legend.file, legend.name);
    }
    return faults == 0 ? 0 : 1;
}
