/*
 * Builds the wizard's first step from the list of learning methods and, on "Next", starts the
 * profile that the following pages fill in. init() creates options and pictures in step, so one
 * index stands for the same method in LearningMethods::all(), m_options and m_pictures. Selecting
 * an option enables the footer button, whose handler puts a new LearningProfile into
 * GameState::currentProfile before it adds the alphabets page. The wizard's remembered choices are
 * cleared both when this page starts and when it is disposed.
 */
#include "screens/NewGame1MethodPage.h"

#include "screens/NewGame2AlphabetsPage.h"
#include "screens/NewGameWizard.h"

#include "analytics/AnalyticsEvents.h"
#include "display/DisplayEvents.h"
#include "foundation/AppUtils.h"
#include "foundation/StringList.h"
#include "foundation/StringUtils.h"
#include "model/GameState.h"
#include "model/LearningProfile.h"
#include "model/ScriptInformation.h"
#include "ui/ImageLibrary.h"

#include <algorithm>
#include <cmath>

namespace tessaru {

void NewGame1MethodPage::init() {
    ScrollingInfoPage::init();
    // A new wizard: nothing chosen yet.
    NewGameWizard::forgetChoices();
    m_header->setText(StringList::getList().getString(QStringLiteral("pages/new-1-method/title")));
    m_description->setText(StringList::getList().getString(QStringLiteral("pages/new-1-method/description")));
    m_footer->setButtonRightDisabledReason(
        StringList::getList().getString(QStringLiteral("pages/new-1-method/next-disabled")));

    // Each pass appends one option and one picture. layoutContent() pairs them by index, so
    // leaving out either for a method would shift the pairs after it.
    for (const LearningMethodInfo& method : LearningMethods::all()) {
        auto option = addContent(std::make_shared<OptionButton>(
            StringList::getList().getString(QStringLiteral("language/methods/") + method.id), method.id));
        option->addEventListener(OptionButton::EVENT_SELECTED, this,
                                 [this](const Event&) { m_footer->enableButtonRight(); });
        m_options.push_back(option);
        m_pictures.push_back(makePicture(ImageLibrary::methodThumbnail(method.id), option));
    }
}

// Finds the method's place in the list and returns the option at the same index; nullptr when the
// method is not listed or init() has not built its option yet.
std::shared_ptr<OptionButton> NewGame1MethodPage::option(LearningMethod method) const {
    const auto all = LearningMethods::all();
    for (std::size_t i = 0; i < all.size() && i < m_options.size(); ++i) {
        if (all[i].method == method)
            return m_options[i];
    }
    return nullptr;
}

std::shared_ptr<SmartBitmap> NewGame1MethodPage::makePicture(const QString& image,
                                                             const std::shared_ptr<OptionButton>& option) {
    auto picture = addContent(std::make_shared<SmartBitmap>(ImageLibrary::create(image)));
    picture->setBorder(std::round(AppUtils::getScreenDensityScale()));
    picture->setBorderAlpha(0.25);
    picture->setUseHandCursor(true);
    // The press goes through the option's own click, so "Next" is enabled by the same listener as
    // for a press on the option itself. The handler's shared pointer keeps the option alive while
    // the listener is registered.
    picture->addEventListener(MouseEvent::MOUSE_DOWN, this, [option](const Event&) { option->simulateClick(); });
    return picture;
}

double NewGame1MethodPage::layoutContent(double descriptionBottom) {
    const double d = AppUtils::getScreenDensityScale();
    const double w = _width;
    // Up to three methods stand side by side; more take rows of two.
    const std::size_t count = m_options.size();
    // Three methods give one row of three, four give two rows of two. The lower limit of 1 keeps
    // the step of the row loops above zero.
    const std::size_t columns = count <= 3 ? std::max<std::size_t>(count, 1) : 2;
    const auto n = static_cast<double>(columns);
    const double startY = descriptionBottom + NewGameWizard::gapAfterDescription();
    // Lays the rows out with pictures of that width; returns where the last row ends.
    const auto layOut = [&](double pictureWidth) {
        // The space left over is split into n + 1 equal gaps, both edges included: with w = 1000
        // and three pictures of 280 it is (1000 - 840) / 4 = 40.
        const double pictureGap = (w - n * pictureWidth) / (n + 1);
        double rowY = startY;
        for (std::size_t first = 0; first < count; first += columns) {
            double optionsHeight = 0;
            double pictureHeight = 0;
            for (std::size_t i = first; i < std::min(count, first + columns); ++i)
                optionsHeight = std::max(optionsHeight, m_options[i]->height());
            // The tallest option of the row sets the top of its pictures, so they line up even if
            // the options differ in height.
            const double picturesY = std::round(rowY + optionsHeight + 10 * d);
            for (std::size_t i = first; i < std::min(count, first + columns); ++i) {
                const auto column = static_cast<double>(i - first);
                const double centre = pictureGap + column * (pictureWidth + pictureGap) + pictureWidth / 2;
                // Each option stands centred over its picture, within the page.
                const double optionX =
                    std::clamp(centre - m_options[i]->width() / 2, 0.0, std::max(0.0, w - m_options[i]->width()));
                // For an option wider than the page the upper limit above is 0 rather than
                // negative, which keeps the range valid for std::clamp and puts the option at the
                // left edge.
                m_options[i]->setPosition(std::round(optionX), rowY);
                m_pictures[i]->setWidth(pictureWidth);
                m_pictures[i]->setPosition(std::round(centre - pictureWidth / 2), picturesY);
                pictureHeight = std::max(pictureHeight, m_pictures[i]->height());
            }
            rowY = picturesY + pictureHeight + NewGameWizard::gapAfterControl();
        }
        return rowY;
    };
    const double fullWidth = std::round(w * (columns >= 3 ? 0.28 : 0.4));
    const double end = layOut(fullWidth);
    // On a short screen the pictures shrink so that every option stays in view, above the footer.
    const double bottom = m_scrollContainer->height() - PADDING_EXTERNAL_V();
    double picturesHeight = 0;
    // One picture per row is enough, since pictures side by side share the same vertical space.
    for (std::size_t first = 0; first < count; first += columns)
        picturesHeight += m_pictures[first]->height();
    if (end > bottom && picturesHeight > 0) {
        // The pictures alone give up the overflow: 60 too much with 200 of picture height gives 1
        // - 60 / 200 = 0.7. Below the limit of 0.4 they shrink no further, and the rest is left to
        // scrolling.
        const double shrink = std::clamp(1.0 - (end - bottom) / picturesHeight, 0.4, 1.0);
        return layOut(std::round(fullWidth * shrink));
    }
    return end;
}

void NewGame1MethodPage::onClickFooterButtonRight() {
    if (!NewGameWizard::isTopPage(*this))
        return;
    const auto chosen = std::find_if(m_options.cbegin(), m_options.cend(),
                                     [](const std::shared_ptr<OptionButton>& option) { return option->selected(); });
    if (chosen == m_options.cend())
        return;
    // Pressing "Next" again after coming back makes another profile with a new id. It takes the
    // place of the earlier one in GameState, so settings that later pages wrote there do not carry
    // over.
    auto profile = std::make_shared<LearningProfile>();
    profile->id = StringUtils::generateGUID();
    profile->scriptId = GameState::script ? GameState::script->id : QString();
    profile->method = (*chosen)->value();
    GameState::currentProfile = profile;
    AnalyticsEvents::newGameMethodSelected(profile->method);
    NewGameWizard::addPage<NewGame2AlphabetsPage>();
}

void NewGame1MethodPage::dispose() {
    // The wizard has ended, or the learner left it.
    NewGameWizard::forgetChoices();
    // The listeners capture this page or an option, so they are removed before the controls are
    // disposed.
    for (const auto& option : m_options) {
        option->removeEventListeners(this);
        option->dispose();
    }
    for (const auto& picture : m_pictures) {
        picture->removeEventListeners(this);
        picture->dispose();
    }
    ScrollingInfoPage::dispose();
}

} // namespace tessaru
