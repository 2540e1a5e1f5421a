#pragma once

#include <QByteArray>

#include <span>

namespace tessaru::fuzz {

// One way of feeding hostile bytes to the program: through the same functions that read its data
// files and its markup, followed by what the program then does with what was read. An entry must
// never crash, hang or leak, whatever the bytes; a broken rule that no sanitizer sees aborts.
struct Entry {
    const char* name;
    void (*run)(const QByteArray& bytes);
};

// The entries: "script", "strings", "store" and "styled_text".
[[nodiscard]] std::span<const Entry> entries();
[[nodiscard]] const Entry* findEntry(const char* name);

// Prepares the process once, before any entry runs: a GUI application on the offscreen platform
// with the application's fonts, the string list filled from the application's strings file, the
// script model and a private data folder for the store.
void setUp(int* argc, char** argv);

// Bytes holding two files: the first ends at the first NUL byte (which no XML or JSON text holds);
// without one, the second is empty.
struct TwoFiles {
    QByteArray first;
    QByteArray second;
};
[[nodiscard]] TwoFiles splitAtNul(const QByteArray& bytes);

} // namespace tessaru::fuzz
