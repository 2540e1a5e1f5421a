#pragma once

#include "pages/AbstractInfoPage.h"
#include "pages/AbstractPage.h"
#include "pages/PageFooter.h"
#include "pages/PageViewer.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace tessaru {

class LearningProfile;

// What the six pages of the new-game wizard share. Each page builds its controls from the script
// (GameState::script) and writes its choices into the profile under construction
// (GameState::currentProfile), which the first page creates and the last one stores.
class NewGameWizard {
public:
    NewGameWizard() = delete;

    // The most UTF-16 code units a profile name may have.
    static constexpr int NAME_MAX_CHARS = 30;

    // The profile under construction, or null (with an error line) when there is none.
    [[nodiscard]] static LearningProfile* profile();
    // Where the pages' form controls stand: twice the pages' horizontal margin.
    [[nodiscard]] static double controlsX();
    // 20 units under the description, where the first control stands, and 16 units, the gap under
    // each control.
    [[nodiscard]] static double gapAfterDescription();
    [[nodiscard]] static double gapAfterControl();

    // Places the controls one under the other at controlsX(), the first at `y`, each followed by
    // gapAfterControl(); returns the y after the last gap.
    template <class Control>
    static double placeInColumn(const std::vector<std::shared_ptr<Control>>& controls, double y, double pageWidth) {
        for (const auto& control : controls) {
            // Clear of the page's right padding, where the scroll bar runs.
            control->setMaxWidth(pageWidth - controlsX() - AbstractInfoPage::PADDING_EXTERNAL_H());
            control->setPosition(controlsX(), y);
            y += control->height() + gapAfterControl();
        }
        return y;
    }

    // Whether `page`'s "Next" may act: it is the top page of the viewer, so its "Next" has not yet
    // added the page after it (a second tap before the slide must not add another).
    [[nodiscard]] static bool isTopPage(const AbstractPage& page);
    // Adds a new page of type T on top.
    template <class T> static void addPage() {
        if (auto* viewer = PageViewer::getInstance())
            viewer->addPage(AbstractPage::make<T>());
    }
    // Enables or disables "Next"; `immediate` while the page is being built.
    static void enableNext(PageFooter& footer, bool enabled, bool immediate = false);

    // The wizard's memory of what was chosen on each page, from the first page's start until the
    // wizard ends: a page made again after the learner stepped back shows the same choices. A
    // control is known by `page` and its value (its place in the list when it has none).
    template <class Control>
    static void rememberSelections(const QString& page, const std::vector<std::shared_ptr<Control>>& controls) {
        for (std::size_t i = 0; i < controls.size(); ++i)
            selections().insert(controlKey(page, controls[i]->value(), i), controls[i]->selected());
    }
    // Sets the remembered controls as they were; true when any was remembered.
    template <class Control>
    static bool recallSelections(const QString& page, const std::vector<std::shared_ptr<Control>>& controls) {
        bool recalled = false;
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const auto found = selections().constFind(controlKey(page, controls[i]->value(), i));
            if (found != selections().cend()) {
                controls[i]->setSelected(*found);
                recalled = true;
            }
        }
        return recalled;
    }
    static void rememberText(const QString& page, const QString& text);
    [[nodiscard]] static std::optional<QString> recalledText(const QString& page);
    static void forgetChoices();

    // The name with at most NAME_MAX_CHARS code units, never ending in half a surrogate pair.
    [[nodiscard]] static QString limitName(const QString& name);
    // The default text, else the numbered text with 2, 3, … : the first that no stored profile has
    // as its name in any letter case. The search is bounded: with n profiles stored, n + 2 names
    // are tried (the numbered text only once when it has no number); when all are taken the last
    // is proposed, since names may repeat.
    [[nodiscard]] static QString defaultName();

private:
    [[nodiscard]] static QHash<QString, bool>& selections();
    [[nodiscard]] static QString controlKey(const QString& page, const QString& value, std::size_t index);
};

} // namespace tessaru
