#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace tessaru {

class AssetLibrary;
class ScriptInformation;

// The data files as stage 2 finds them in the data library: the script model built from the script
// file, or why a file cannot be used (it did not load, is not well-formed XML, or is not a script
// file). The string list must already be filled, since script names go through it.
class LaunchData {
public:
    struct Problem {
        QString file;   // as installed, "data/script.xml"
        bool missing;   // did not load at all (else it loaded but cannot be read)
        QString reason; // for the log
    };

    [[nodiscard]] static LaunchData read(const AssetLibrary* library);

    [[nodiscard]] bool isUsable() const { return problems.empty(); }

    std::shared_ptr<const ScriptInformation> script;
    std::vector<Problem> problems;
};

} // namespace tessaru
