#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace tessaru {

// The file operations of a store, on the entries of its folder: a symbolic link there is an entry
// like any other, replaced or moved itself and never written through. Safe on any thread.
class StoreFiles {
public:
    StoreFiles() = delete;

    // What tells one file from another at a path: whether there is an entry, its inode, size and
    // change times (the entry itself, not a link's target).
    struct Identity {
        bool exists{false};
        uint64_t device{0};
        uint64_t inode{0};
        int64_t size{0};
        int64_t modifiedNs{0};
        int64_t changedNs{0};

        [[nodiscard]] bool operator==(const Identity&) const = default;
        // The same file, whatever its inode's change time says (a link made to it changes that).
        [[nodiscard]] bool sameContentAs(const Identity& other) const;
    };

    [[nodiscard]] static Identity identify(const QString& path);
    // Whether the folder has an entry of that name: a dangling link counts.
    [[nodiscard]] static bool hasEntry(const QString& path);
    [[nodiscard]] static bool isLink(const QString& path);

    // Writes the bytes to a new file beside `path` (its name, a dot and six letters or digits),
    // syncs them and keeps them there; "" when that failed, with the reason in `error`.
    [[nodiscard]] static QString writeTemporary(const QString& path, const QByteArray& bytes, QString& error);
    // Renames `from` over the entry `to` (a link there is replaced, not followed).
    [[nodiscard]] static bool replace(const QString& from, const QString& to, QString& error);
    // writeTemporary, then replace; the temporary is removed when either fails.
    [[nodiscard]] static bool writeWhole(const QString& path, const QByteArray& bytes, QString& error);
    // Renames the entry to `<path><infix><time>` (with -2, -3… when taken), never over another
    // file; the new path, or "" when it could not be moved.
    [[nodiscard]] static QString moveAside(const QString& path, const QString& infix, double wallMs);
    // Makes the folder's entries (a renamed file) durable; false when it could not.
    static bool syncFolder(const QString& directory);
    // Removes the entry if there is one; false only when one is there and stays.
    static bool removeEntry(const QString& path);
};

} // namespace tessaru
