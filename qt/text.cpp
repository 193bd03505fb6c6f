/*
 * Converts between the model's single-byte text and `QString` through a 32-entry table for bytes
 * 0x80 to 0x9F. It also picks font families from those the machine has, falling back to Qt's
 * sans-serif match.
 */
#include "qt/text.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>
#include <initializer_list>

namespace tillora {

namespace {
// 0x80..0x9F of code page 1252; 0 where the code page leaves the byte undefined.
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The first of `names` that the machine has, or "".
QString first_available(std::initializer_list<const char*> names) {
    // The machine's families are read again on each call.
    const QStringList available = QFontDatabase::families();
    for (const char* name : names)
        if (available.contains(QString::fromLatin1(name))) return QString::fromLatin1(name);
    return {};
}
}  // namespace

QString from_model_text(const std::string& text) {
    QString out;
    out.reserve(static_cast<qsizetype>(text.size()));
    for (unsigned char b : text) {
        // Bytes with a zero table entry, and all bytes outside 0x80 to 0x9F, become the code point
        // of the same value: 0x41 gives U+0041 and 0xE4 gives U+00E4.
        if (b >= 0x80 && b < 0xA0 && kHigh[b - 0x80] != 0)
            out.append(QChar(kHigh[b - 0x80]));
        else
            out.append(QChar(static_cast<char16_t>(b)));
    }
    return out;
}

std::string to_model_text(const QString& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        // Code points below 0x80 and from 0xA0 to 0xFF map straight back: U+00E4 gives 0xE4.
        // U+0080 to U+009F are not copied; like any other character, they map back only if the
        // table holds them.
        if (u < 0x80 || (u >= 0xA0 && u < 0x100)) {
            out.push_back(static_cast<char>(u));
            continue;
        }
        // A character with no byte, such as U+4E2D, becomes '?'.
        char byte = '?';
        // All 32 entries are searched; if two matched, the later one would win.
        for (int i = 0; i < 32; ++i)
            if (kHigh[i] != 0 && kHigh[i] == u) byte = static_cast<char>(0x80 + i);
        out.push_back(byte);
    }
    return out;
}

QString multi_line_text(const std::string& text) {
    QString s = from_model_text(text);
    // Pairs are replaced first, so "a\r\nb\rc" becomes "a\nb\nc" rather than gaining an empty
    // line.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

QString sans_family() {
    const QString family = first_available({"MS Sans Serif", "Liberation Sans", "Arimo", "Arial",
                                            "DejaVu Sans Condensed", "DejaVu Sans"});
    if (!family.isEmpty()) return family;
    QFont sans;
    sans.setStyleHint(QFont::SansSerif);
    // Without any listed family, Qt's font matcher resolves a sans-serif style hint to a family
    // the machine has.
    return QFontInfo(sans).family();
}

QString chart_family() {
    const QString family = first_available({"Liberation Sans Narrow", "DejaVu Sans Condensed"});
    // Without a narrow family, the chart uses the same family as the window's texts.
    return family.isEmpty() ? sans_family() : family;
}

}  // namespace tillora
