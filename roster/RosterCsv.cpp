/*
 * Reads and writes the roster's comma-separated bytes. forEachLine walks a file's lines, dropping
 * blank lines, leading blanks and carriage returns and stopping at a Ctrl-Z; readLines,
 * forEachStudent and readStudents build on it, while readTable refuses any Ctrl-Z or NUL outright.
 * Two splitters serve two kinds of file: splitFields reads a hand-edited roster leniently, with
 * blanks separating too and at most roster::columns fields, and splitAllFields reads back exactly
 * what appendRow writes. readSideFile puts a header check on top of readTable.
 */
#include "roster/RosterCsv.h"

#include "roster/Columns.h"
#include "platform/SjisText.h"

#include <algorithm>
#include <cstring>

namespace rostercsv {

namespace {

constexpr char ctrlZ = 0x1A;

// Bytes 0x00 to 0x20: NUL, the control characters and the space. The second
// byte of a Shift-JIS character is never one of them, so a byte test is safe.
bool isBlank(char c) {
    return static_cast<unsigned char>(c) <= 0x20;
}

// A blank other than NUL, a quote or a comma would make a reader split or trim the cell, so any of
// them forces quotes.
bool needsQuotes(QByteArrayView cell) {
    for (char c : cell)
        if ((isBlank(c) && c != 0) || c == '"' || c == ',')
            return true;
    return false;
}

// Hands the text of each line to fn, in order.
template <typename Fn> void forEachLine(QByteArrayView file, Fn &&fn) {
    const char *const data = file.data();
    const qsizetype n = file.size();
    // Reused for every line that holds an inner CR, and the view handed to fn may point into it,
    // so fn must copy what it keeps before the next line overwrites it.
    QByteArray withoutCr;
    qsizetype p = 0;
    for (;;) {
        // Leading blanks and blank lines are skipped, but a Ctrl-Z stops the skip: at a line's
        // start it ends the file.
        while (p < n && isBlank(data[p]) && data[p] != ctrlZ)
            ++p;
        if (p == n || data[p] == ctrlZ)
            break;
        const qsizetype start = p;
        const void *lf = std::memchr(data + p, '\n', static_cast<size_t>(n - p));
        const qsizetype lineEnd = lf ? static_cast<const char *>(lf) - data : n;
        const void *z = std::memchr(data + p, ctrlZ, static_cast<size_t>(lineEnd - p));
        // The text ends at the line's LF or at an earlier Ctrl-Z, and p marks that end; "ab", a
        // Ctrl-Z, "cd" and an LF give the text "ab".
        p = z ? static_cast<const char *>(z) - data : lineEnd;
        QByteArrayView text(data + start, p - start);
        // Mostly the CR of a CR LF line end; only a CR inside needs a copy.
        while (!text.isEmpty() && text.back() == '\r')
            text.chop(1);
        if (std::memchr(text.data(), '\r', static_cast<size_t>(text.size()))) {
            withoutCr.clear();
            for (char c : text)
                if (c != '\r')
                    withoutCr += c;
            text = withoutCr;
        }
        fn(text);
        // The rest of a line behind a Ctrl-Z is not read; a second Ctrl-Z
        // in that rest ends the file.
        if (p < lineEnd && std::memchr(data + p + 1, ctrlZ, static_cast<size_t>(lineEnd - p - 1)))
            break;
        p = lineEnd < n ? lineEnd + 1 : n;
    }
}

} // namespace

std::vector<QByteArray> readLines(QByteArrayView file) {
    std::vector<QByteArray> lines;
    forEachLine(file, [&](QByteArrayView text) { lines.push_back(text.toByteArray()); });
    return lines;
}

std::optional<std::vector<Fields>> readTable(QByteArrayView file) {
    std::vector<Fields> table;
    // No bytes at all, or only spaces, tabs and line ends, give an empty table rather than a
    // failure.
    if (std::all_of(file.begin(), file.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }))
        return table;
    if (file.contains(ctrlZ) || file.contains('\0'))
        return std::nullopt;
    for (const QByteArray &line : readLines(file))
        table.push_back(splitAllFields(line));
    // Control codes alone make no line, yet they are not nothing: a header
    // of no fields says so to the reader.
    if (table.empty())
        table.emplace_back();
    return table;
}

Fields splitFields(QByteArrayView line) {
    const void *nul = std::memchr(line.data(), '\0', static_cast<size_t>(line.size()));
    // Everything from the first NUL on is ignored, inside quotes too.
    const QByteArrayView t = nul ? line.first(static_cast<const char *>(nul) - line.data()) : line;
    const qsizetype n = t.size();
    Fields fields;
    fields.reserve(roster::columns);
    qsizetype p = 0;
    auto skipBlanks = [&] {
        while (p < n && isBlank(t[p]))
            ++p;
    };
    skipBlanks();
    // Fields after the fifth are never looked at: a line of millions of
    // commas must not become millions of fields.
    while (p < n && fields.size() < static_cast<size_t>(roster::columns)) {
        QByteArray value;
        // A quoted field runs to its closing quote, or to the text's end where none comes, keeping
        // commas and blanks.
        if (t[p] == '"') {
            ++p;
            while (p < n) {
                if (t[p] == '"') {
                    if (p + 1 < n && t[p + 1] == '"') {
                        value += '"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                const qsizetype start = p;
                while (p < n && t[p] != '"')
                    ++p;
                value += t.sliced(start, p - start);
            }
        } else {
            const qsizetype start = p;
            // An unquoted field stops at a comma or a blank, so "a b" is two fields, and a comma
            // right after another gives an empty field.
            while (p < n && t[p] != ',' && !isBlank(t[p]))
                ++p;
            value = t.sliced(start, p - start).toByteArray();
        }
        fields.push_back(std::move(value));
        skipBlanks();
        if (p < n && t[p] == ',') {
            // Only a comma that ends the text adds an empty last field, so "x," gives "x" and "";
            // once roster::columns fields are read, nothing more is added.
            if (p == n - 1 && fields.size() < static_cast<size_t>(roster::columns))
                fields.emplace_back();
            ++p;
            skipBlanks();
        }
    }
    return fields;
}

Fields splitAllFields(QByteArrayView line) {
    Fields fields;
    QByteArray field;
    bool quoted = false;
    // Unlike splitFields, blanks stay in the field, any number of fields is kept, and a quote
    // opens quoting anywhere in a field.
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field is always pushed, so an empty line gives one empty field.
    fields.push_back(field);
    return fields;
}

void forEachStudent(QByteArrayView file, const std::function<void(Fields &)> &fn) {
    // The first line forEachLine hands over is the header, whatever it holds; fn gets the fields
    // non-const so it may move them out.
    bool header = true;
    forEachLine(file, [&](QByteArrayView text) {
        if (!header) {
            Fields fields = splitFields(text);
            fn(fields);
        }
        header = false;
    });
}

std::vector<Fields> readStudents(QByteArrayView file) {
    std::vector<Fields> students;
    forEachStudent(file, [&](Fields &fields) { students.push_back(std::move(fields)); });
    return students;
}

void appendRow(QByteArray &out, std::span<const QByteArray> cells) {
    bool first = true;
    for (const QByteArray &cell : cells) {
        if (!first)
            out += ',';
        first = false;
        if (!needsQuotes(cell)) {
            out += cell;
            continue;
        }
        out += '"';
        const QByteArrayView rest(cell);
        qsizetype start = 0;
        // Each quote goes out with the text before it and then once more, so a"b is written as
        // "a""b" and both splitters read it back as a"b.
        for (qsizetype q; (q = rest.indexOf('"', start)) >= 0; start = q + 1) {
            out += rest.sliced(start, q + 1 - start);
            out += '"';
        }
        out += rest.sliced(start);
        out += '"';
    }
    out += "\r\n";
}

std::optional<std::vector<Fields>> readSideFile(QByteArrayView file, const QString &caption,
                                                std::span<const char *const> columnNames,
                                                std::initializer_list<size_t> checked, QString &problem) {
    std::optional<std::vector<Fields>> lines = readTable(file);
    if (!lines) {
        problem = QStringLiteral("%1に読めない文字があります").arg(caption);
        return std::nullopt;
    }
    // An empty or all-whitespace file has no header to check.
    if (lines->empty())
        return lines;
    const Fields &header = lines->front();
    // Control codes alone give one empty header, which fails here when columnNames is not empty.
    // Each index in checked must be below columnNames' size.
    const bool known = header.size() >= columnNames.size()
                       && std::all_of(checked.begin(), checked.end(), [&](size_t c) {
                              return SjisText(header[c]) == SjisText::lit(columnNames[c]);
                          });
    if (!known) {
        problem = QStringLiteral("%1の見出しがありません").arg(caption);
        return std::nullopt;
    }
    return lines;
}

void appendHeader(QByteArray &out, std::span<const char *const> columnNames) {
    std::vector<QByteArray> cells;
    for (const char *name : columnNames)
        cells.push_back(SjisText::lit(name).bytes());
    appendRow(out, cells);
}

} // namespace rostercsv
