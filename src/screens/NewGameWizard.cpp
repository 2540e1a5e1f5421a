/*
 * Holds the state and the small rules that the wizard's pages have in common. Two static tables,
 * one for selections and one for texts, outlive the single pages, so a page can save its controls
 * when it goes and find them again when it is rebuilt, until forgetChoices() empties both. The
 * naming functions check proposals against the profile store after cutting them to the limit, so
 * the name checked is the name proposed.
 */
#include "screens/NewGameWizard.h"

#include "foundation/AppUtils.h"
#include "foundation/Console.h"
#include "foundation/StringList.h"
#include "foundation/StringUtils.h"
#include "model/GameState.h"
#include "model/LearningProfile.h"
#include "model/ProfileManager.h"
#include "pages/AbstractInfoPage.h"

namespace tessaru {

// The pointer is not owning: it is good while GameState::currentProfile holds the profile.
LearningProfile* NewGameWizard::profile() {
    if (!GameState::currentProfile)
        error("No profile is under construction");
    return GameState::currentProfile.get();
}

double NewGameWizard::controlsX() {
    return 2 * AbstractInfoPage::PADDING_EXTERNAL_H();
}

double NewGameWizard::gapAfterDescription() {
    return 20 * AppUtils::getScreenDensityScale();
}

double NewGameWizard::gapAfterControl() {
    return 16 * AppUtils::getScreenDensityScale();
}

// Compares addresses, so another page of the same type does not count. Without a viewer or with no
// pages the answer is false.
bool NewGameWizard::isTopPage(const AbstractPage& page) {
    const auto* viewer = PageViewer::getInstance();
    return viewer && !viewer->pages().empty() && viewer->pages().back().get() == &page;
}

void NewGameWizard::enableNext(PageFooter& footer, bool enabled, bool immediate) {
    if (enabled)
        footer.enableButtonRight(immediate);
    else
        footer.disableButtonRight(immediate);
}

namespace {
QHash<QString, QString>& texts() {
    static QHash<QString, QString> remembered;
    return remembered;
}
} // namespace

QHash<QString, bool>& NewGameWizard::selections() {
    static QHash<QString, bool> remembered;
    return remembered;
}

// With page "name", the value "abc" gives "name/abc", and an empty value at index 2 gives
// "name/#2". Controls of one page that share a value share one entry, and the last one remembered
// wins.
QString NewGameWizard::controlKey(const QString& page, const QString& value, std::size_t index) {
    return value.isEmpty() ? page + QStringLiteral("/#") + QString::number(index) : page + u'/' + value;
}

void NewGameWizard::rememberText(const QString& page, const QString& text) {
    texts().insert(page, text);
}

// An empty text that was remembered comes back as an empty string, not as nullopt, so a caller's
// value_or() default applies only where nothing was stored.
std::optional<QString> NewGameWizard::recalledText(const QString& page) {
    const auto found = texts().constFind(page);
    return found != texts().cend() ? std::optional<QString>(*found) : std::nullopt;
}

void NewGameWizard::forgetChoices() {
    selections().clear();
    texts().clear();
}

QString NewGameWizard::limitName(const QString& name) {
    if (name.size() <= NAME_MAX_CHARS)
        return name;
    qsizetype cut = NAME_MAX_CHARS;
    // If a pair occupies units 30 and 31, name[29] is its first half and the cut moves to 29. A
    // pair ending at unit 30 stays whole.
    if (name[cut - 1].isHighSurrogate())
        --cut;
    return name.left(cut);
}

QString NewGameWizard::defaultName() {
    const auto taken = [](const QString& name) {
        return GameState::profileManager && GameState::profileManager->getProfileByName(name) != nullptr;
    };
    QString first = limitName(StringList::getList().getString(QStringLiteral("pages/new-6-name/name-default")));
    if (!taken(first))
        return first;
    const QString numbered =
        StringList::getList().getString(QStringLiteral("pages/new-6-name/name-default-sequential"));
    const QString placeholder = QStringLiteral("[[%1]]");
    // n stored names cannot take all of n + 1 different candidates; one more covers a default text
    // that equals a numbered one.
    const int32_t last =
        numbered.contains(placeholder) && GameState::profileManager ? GameState::profileManager->numProfiles() + 2 : 2;
    QString candidate = first;
    // With 3 profiles stored, last is 5, so the numbers 2 to 5 give four candidates after the
    // default text.
    for (int32_t number = 2; number <= last; ++number) {
        candidate = limitName(StringUtils::fillPlaceholders(numbered, {{placeholder, QString::number(number)}}));
        if (!taken(candidate))
            return candidate;
    }
    return candidate;
}

} // namespace tessaru
