#pragma once

#include "pages/AbstractInfoDescriptionPage.h"
#include "ui/OptionButton.h"
#include "ui/SmartBitmap.h"

#include <memory>

namespace tessaru {

// Wizard page 1: read or write. Two options side by side, neither selected at first, with a
// picture of each method below it; a press on a picture selects its option. "Next" (enabled once
// an option is selected) makes the new profile with its id, script and method.
class NewGame1MethodPage : public AbstractInfoDescriptionPage {
public:
    [[nodiscard]] const std::shared_ptr<OptionButton>& optionRead() const { return m_optionRead; }
    [[nodiscard]] const std::shared_ptr<OptionButton>& optionWrite() const { return m_optionWrite; }
    [[nodiscard]] const std::shared_ptr<SmartBitmap>& pictureRead() const { return m_pictureRead; }
    [[nodiscard]] const std::shared_ptr<SmartBitmap>& pictureWrite() const { return m_pictureWrite; }

    // Also disposes the two pictures and the options.
    void dispose() override;

protected:
    void init() override;
    void redrawDescription() override;
    void onClickFooterButtonRight() override;

private:
    std::shared_ptr<SmartBitmap> makePicture(const char* image, const std::shared_ptr<OptionButton>& option);

    std::shared_ptr<OptionButton> m_optionRead;
    std::shared_ptr<OptionButton> m_optionWrite;
    std::shared_ptr<SmartBitmap> m_pictureRead;
    std::shared_ptr<SmartBitmap> m_pictureWrite;
};

} // namespace tessaru
