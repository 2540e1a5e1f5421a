#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QString>

#include <memory>
#include <vector>

namespace tessaru {

class AssetLibrary;
class ScriptInformation;

// The data files as stage 2 finds them in the data library: the script model built from the script
// file, or why a file cannot be used (it did not load, is not well-formed XML, or is not a script
// file). The string list must already be filled, since script names go through it.
//
// Reading runs in three steps so that the costly one, parsing, can run on a worker while frames go
// on: collect() takes the files' bytes from the library, parse() needs nothing else and may run on
// any thread, and finish() builds the script model on the interface thread.
class LaunchData {
public:
    struct Problem {
        QString file;   // as installed, "data/script.xml"
        bool missing;   // did not load at all (else it loaded but cannot be read)
        QString reason; // for the log
    };

    // One data file: its bytes, or why there are none.
    struct File {
        QString file;
        QByteArray bytes;
        std::vector<Problem> problems;
    };
    struct Files {
        File strings;
        File script;
    };
    struct Parsed {
        QDomDocument script;
        std::vector<Problem> problems;
    };

    [[nodiscard]] static Files collect(const AssetLibrary* library);
    [[nodiscard]] static Parsed parse(const Files& files);
    [[nodiscard]] static LaunchData finish(Parsed parsed);

    [[nodiscard]] bool isUsable() const { return problems.empty(); }

    std::shared_ptr<const ScriptInformation> script;
    std::vector<Problem> problems;
};

} // namespace tessaru
