/*
 * Feeds HTML fragments to HTMLShape::of and compares its four results: counts by known tag name, a
 * total of other tags, counts by known attribute name and a total of other attributes. Each
 * fragment is scanned by a separate call, so the cases share no state. A second test repeats one
 * paragraph many times to show that the counts stay exact up to the end of a large input.
 */
#include "probe/HTMLShape.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace mendra;

namespace {

using Counts = QMap<QString, qint64>;

} // namespace

TEST(HTMLShape, CountsKnownTagsAndAttributeNamesInOneForwardScan)
{
    struct Case {
        const char* html;
        Counts tags;
        qint64 otherTags;
        Counts attributes;
        qint64 otherAttributes;
    };
    // Raw text hides tags until its end tag: "<style/><i>x</style><b>" gives style 1 and b 1, with
    // i skipped despite the slash. An attribute whose quote never closes is dropped, but its tag
    // still counts.
    const Case cases[] = {
        {"<p>Hi</p>", {{"p", 1}}, 0, {}, 0},
        {"<P CLASS=x>", {{"p", 1}}, 0, {{"class", 1}}, 0},
        {"<!-- <b> -->", {}, 0, {}, 0},
        {"<!-- <b>", {}, 0, {}, 0},
        {"<!--><b>", {{"b", 1}}, 0, {}, 0},
        {"<!---><b>", {{"b", 1}}, 0, {}, 0},
        {"<!DOCTYPE html><html>", {{"html", 1}}, 0, {}, 0},
        {"<?xml version=1?><b>", {{"b", 1}}, 0, {}, 0},
        {"<!DOCTYPE html", {}, 0, {}, 0},
        {"<style>p>a{}</style><b>", {{"style", 1}, {"b", 1}}, 0, {}, 0},
        {"<STYLE>x</STYLE><b>", {{"style", 1}}, 0, {}, 0},
        {"<style/><i>x</style><b>", {{"style", 1}, {"b", 1}}, 0, {}, 0},
        {"<script>if(a<b)x()</script>", {}, 1, {}, 0},
        {"<a href='x>y' title=t>", {{"a", 1}}, 0, {{"href", 1}, {"title", 1}}, 0},
        {"<a href=\"never closed>", {{"a", 1}}, 0, {}, 0},
        {"<img src=a/b.png/>", {{"img", 1}}, 0, {{"src", 1}}, 0},
        {"</p class=a>", {}, 0, {}, 0},
        {"<x-y:z>", {}, 1, {}, 0},
        {"<o:p>", {{"o:p", 1}}, 0, {}, 0},
        {"<div aria-label=x onclick=f>", {{"div", 1}}, 0, {{"aria-*", 1}}, 1},
        {"<div data-id=7 DATA-x>", {{"div", 1}}, 0, {{"data-*", 2}}, 0},
        {"<<b>", {{"b", 1}}, 0, {}, 0},
        {"< b>", {}, 0, {}, 0},
        {"<b =x id = 'y'>", {{"b", 1}}, 0, {{"id", 1}}, 0},
        {"<b", {{"b", 1}}, 0, {}, 0},
        {"<", {}, 0, {}, 0},
        {"</", {}, 0, {}, 0},
        {"<span lang=en", {{"span", 1}}, 0, {{"lang", 1}}, 0},
        {"<qzxjvk qzxjvk=qzxjvk>qzxjvk", {}, 1, {}, 1},
        {"<b\xff\xfe x\xc3=1>", {{"b", 1}}, 0, {}, 2},
        {"", {}, 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.html);
        const HTMLShape shape = HTMLShape::of(QByteArrayView(c.html));
        EXPECT_EQ(shape.tags, c.tags);
        EXPECT_EQ(shape.otherTags, c.otherTags);
        EXPECT_EQ(shape.attributes, c.attributes);
        EXPECT_EQ(shape.otherAttributes, c.otherAttributes);
    }
    // Pins the size of the known list, so adding or removing a name there means changing this
    // number too.
    EXPECT_EQ(HTMLShape::knownTags().size(), 86);
}

TEST(HTMLShape, ScansALargeDocumentToItsEnd)
{
    QByteArray html;
    for (int i = 0; i < 200000; ++i)
        html += "<p class=a>text <b>bold</b></p>";
    // Each round adds one p, one b and one class; the end tags add nothing, so all three totals
    // equal the number of rounds.
    const HTMLShape shape = HTMLShape::of(html);
    EXPECT_EQ(shape.tags.value(QStringLiteral("p")), 200000);
    EXPECT_EQ(shape.tags.value(QStringLiteral("b")), 200000);
    EXPECT_EQ(shape.attributes.value(QStringLiteral("class")), 200000);
}
