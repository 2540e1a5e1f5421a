#pragma once

#include "model/LearningMethod.h"
#include "pages/ScrollingInfoPage.h"
#include "ui/OptionButton.h"
#include "ui/SmartBitmap.h"

#include <memory>
#include <vector>

namespace tessaru {

// Wizard page 1: how to play. One option per method (LearningMethods, in its order) side by side,
// none selected at first, with a picture of each method below it; a press on a picture selects
// its option. "Next" (enabled once an option is selected) makes the new profile with its id,
// script and method. The pictures shrink to keep every option in view; on a screen too short even
// for that, the page scrolls.
class NewGame1MethodPage : public ScrollingInfoPage {
public:
    // In the order of LearningMethods::all().
    [[nodiscard]] const std::vector<std::shared_ptr<OptionButton>>& options() const { return m_options; }
    [[nodiscard]] const std::vector<std::shared_ptr<SmartBitmap>>& pictures() const { return m_pictures; }
    [[nodiscard]] std::shared_ptr<OptionButton> option(LearningMethod method) const;
    [[nodiscard]] std::shared_ptr<OptionButton> optionRead() const { return option(LearningMethod::Read); }
    [[nodiscard]] std::shared_ptr<OptionButton> optionWrite() const { return option(LearningMethod::Write); }
    [[nodiscard]] std::shared_ptr<OptionButton> optionType() const { return option(LearningMethod::Type); }
    [[nodiscard]] std::shared_ptr<OptionButton> optionDraw() const { return option(LearningMethod::Draw); }
    [[nodiscard]] std::shared_ptr<SmartBitmap> pictureRead() const { return m_pictures.at(0); }
    [[nodiscard]] std::shared_ptr<SmartBitmap> pictureWrite() const { return m_pictures.at(1); }

    // Also disposes the pictures and the options.
    void dispose() override;

protected:
    void init() override;
    double layoutContent(double descriptionBottom) override;
    void onClickFooterButtonRight() override;

private:
    std::shared_ptr<SmartBitmap> makePicture(const QString& image, const std::shared_ptr<OptionButton>& option);

    std::vector<std::shared_ptr<OptionButton>> m_options;
    std::vector<std::shared_ptr<SmartBitmap>> m_pictures;
};

} // namespace tessaru
