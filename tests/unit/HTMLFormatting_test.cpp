/*
 * Checks the yes-or-no answer to whether copied HTML carries formatting that plain text would
 * lose. Small builders imitate how Chromium and Firefox write a copy, and a table pairs each
 * snippet with its expected answer. Some elements and styles count by themselves, such as links,
 * lists, mentions and bold; others, such as colour or font, count only when one run of text
 * differs from another. That comparison is needed because Chromium spells out the page's whole
 * look even on plain words.
 */
#include "capture/HTMLFormatting.h"

#include <QByteArray>

#include <gtest/gtest.h>

using namespace mendra;

namespace {

// The look Chromium gives every run of a copy out of a box on a page with a light grey background: the page's
// plain styling, as Chromium 120 wrote it on Debian 12.
const QByteArray pageLook =
    "color: rgb(0, 0, 0); font-family: sans-serif; font-size: 16px; font-style: normal; font-variant-ligatures: "
    "normal; font-variant-caps: normal; font-weight: 400; letter-spacing: normal; orphans: 2; text-align: start; "
    "text-indent: 0px; text-transform: none; widows: 2; word-spacing: 0px; -webkit-text-stroke-width: 0px; "
    "white-space: normal; background-color: rgb(250, 250, 250); text-decoration-thickness: initial; "
    "text-decoration-style: initial; text-decoration-color: initial;";

// An element as Chromium writes it in a copy: the page's look, then what the element adds.
QByteArray chromium(const QByteArray& element, const QByteArray& text, const QByteArray& more = {},
                    const QByteArray& attributes = {})
{
    // What the element adds comes after the page's look because the later of two declarations in
    // one style attribute wins: "font-weight: bold" has to override the 400 before it. The
    // attributes follow the tag name directly, so they must bring their own leading space.
    return "<" + element + attributes + " style=\"" + pageLook + more + "\">" + text + "</" + element + ">";
}

// Passing more replaces the default display and float declarations instead of adding to them.
QByteArray run(const QByteArray& text, const QByteArray& more = " display: inline !important; float: none;")
{
    return chromium("span", text, more);
}

// Firefox writes only what the author styled, after a charset declaration.
QByteArray firefox(const QByteArray& body)
{
    return "<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\">" + body;
}

// The tag is left open after its last attribute, so each case closes it: Chromium's adds a style
// attribute and ">", Firefox's only ">".
const QByteArray picture = "<img alt=\"pic\" width=\"8\" height=\"8\" src=\"data:image/png;base64,iVBORw0KGgoAAAANSUhEU"
                           "gAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==\"";

} // namespace

// Copies out of real boxes in Chromium and Firefox (how each wrote them), and the edges of the rule.
TEST(HTMLFormatting, TellsFormattingFromABrowsersPlainStyling)
{
    struct Case {
        // Shown through SCOPED_TRACE when the case fails, since the HTML alone would be hard to
        // find in the table.
        const char* name;
        QByteArray html;
        bool formatted;
    };
    // Bold counts even when the whole text has it, as in "Whole box" at weight 700, while a colour
    // shared by all text does not: blue inside BLUE is one look. Chromium's "bb" is told by its
    // element alone, as its style still says weight 400. In "two lines" only the span has display
    // and float, so a difference in those must not count. Normal values equal no declaration at
    // all, which keeps "a" at 400 beside an unstyled "b" plain. White space has no look of its own
    // to compare.
    const Case cases[] = {
        // Chromium: every run carries the page's look.
        {"Chromium, plain words", run("Plain words only"), false},
        {"Chromium, two lines", run("line one") + chromium("div", "line two"), false},
        {"Chromium, a bold element", run("aa ") + chromium("b", "bbbb") + run(" cc"), true},
        {"Chromium, inside a bold word", chromium("b", "bb"), true},
        {"Chromium, bold by a style", run("x ") + run("sb", " font-weight: bold;") + run(" y"), true},
        {"Chromium, a box bold by its page", run("Whole box", " font-weight: 700;"), true},
        {"Chromium, a highlighted word", run("x ") + run("hl", " background-color: yellow;") + run(" y"), true},
        {"Chromium, a red word", run("x ") + run("red", " color: red;") + run(" y"), true},
        {"Chromium, a link", run("a ") + chromium("a", "link", {}, " href=\"https://example.com/\"") + run(" here"),
         true},
        {"Chromium, a picture", run("see ") + picture + " style=\"" + pageLook + "\">" + run(" end"), true},
        {"Chromium, a list", chromium("ul", "<li>one</li><li>two</li>"), true},
        {"Chromium, a mention chip",
         run("hi ") + chromium("span", "@ana", {}, " class=\"mention\" contenteditable=\"false\"") + run(" there"),
         true},
        {"Chromium, italic, underline, code and struck",
         chromium("i", "it") + run(" ") + chromium("u", "un") + run(" ") + chromium("code", "cd") + run(" ")
             + chromium("s", "st"),
         true},
        // Firefox: author styles only.
        {"Firefox, plain words", firefox("Plain words only"), false},
        {"Firefox, a box bold by its page", firefox("Whole box bold by CSS"), false},
        {"Firefox, two lines", firefox("line one<div>line two</div>"), false},
        {"Firefox, a bold element", firefox("aa <b>bbbb</b> cc"), true},
        {"Firefox, bold by a style", firefox("x <span style=\"font-weight:bold\">sb</span> y"), true},
        {"Firefox, a red word", firefox("x <span style=\"color: red\">red</span> y"), true},
        {"Firefox, a highlighted word", firefox("x <span style=\"background-color: yellow\">hl</span> y"), true},
        {"Firefox, a link and a picture",
         firefox("teh <a href=\"https://example.com/\">link</a> " + picture + "> end"), true},
        {"Firefox, a list", firefox("<ul><li>one</li><li>two</li></ul>"), true},
        {"Firefox, a mention chip", firefox("hi <span class=\"mention\" contenteditable=\"false\">@ana</span> there"),
         true},
        // The rule's edges.
        {"empty", "", false},
        {"only white space", " \n ", false},
        {"plain text, no markup", "just words", false},
        {"a mention by its data attribute", "hi <span data-mention-id=\"7\">@ana</span>", true},
        {"a chip the box keeps whole", "hi <span contenteditable=\"false\">#dev</span>", true},
        {"an element of the application's own", "hi <x-mention>@ana</x-mention>", true},
        {"a heading", "<h2>Title</h2>", true},
        {"a quote", "<blockquote>said</blockquote>", true},
        {"sub- and superscript by a style", "x<span style=\"vertical-align: super\">2</span>", true},
        {"underline by a style", "<span style=\"text-decoration-line: underline\">u</span>", true},
        {"no decoration", "<span style=\"text-decoration: none; font-style: normal\">u</span> v", false},
        {"normal weight, however written", "<span style=\"font-weight: 400 !important\">a</span> b", false},
        {"semibold", "<span style=\"font-weight:600\">a</span>", true},
        {"a font list holding a semicolon, on every run",
         "<span style='font-family: \"a;b\", sans-serif'>x</span><span style='font-family: \"a;b\", sans-serif'>y"
         "</span>",
         false},
        {"an old font element of another face", "x <font face=\"Courier\">y</font>", true},
        {"the same look written twice", "<div style=\"color: blue\">x<span style=\"color: BLUE\">y</span></div>",
         false},
        {"white space between runs of another look", "<span style=\"color: red\">x</span> <p>y</p>", true},
        {"white space alone in another look", "x<span style=\"color: red\"> </span>y", false},
        {"styles, scripts and the head are no text", "<head><title>T</title><style>b{}</style></head>x<script>1"
                                                      "</script>", false},
    };
    // The cases are independent and EXPECT does not stop, so one run lists every snippet that gets
    // the wrong answer.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HTMLFormatting::carriesFormatting(c.html), c.formatted);
    }
}

// A copy nested deeper than any page still has its formatting found, and plain text under many plain runs stays
// plain.
TEST(HTMLFormatting, DeeplyNestedCopies)
{
    // Deep enough that a limit on nesting would show.
    const int depth = 5000;
    const QByteArray open = QByteArray("<span>").repeated(depth);
    const QByteArray close = QByteArray("</span>").repeated(depth);
    // The spans have no style, so depth alone must not count as formatting. Together the two
    // checks rule out giving up at some depth with a fixed answer: a constant true fails here, a
    // constant false on the next line.
    EXPECT_FALSE(HTMLFormatting::carriesFormatting(open + "plain" + close));
    // The bold element lies under all 5000 spans, so it is found only by going down to the
    // innermost level.
    EXPECT_TRUE(HTMLFormatting::carriesFormatting(open + "<b>bold</b>" + close));
}
