#pragma once

#include "ApplicationFrame1Abstract.h"

#include <memory>

namespace tessaru {

class RectangleProgressBar;

// This application's stage 1: it loads "data/script.xml" and "data/strings.xml" (and, when one is
// installed beside them, "data/strings-localized.xml"), fills the string list from them and creates
// ApplicationFrame2. Its loading interface is a thin bar across the middle of the screen that stays
// hidden (the screen shows stage 1's black background) but whose amount is kept up to date.
class ApplicationFrame1 : public ApplicationFrame1Abstract {
public:
    static constexpr const char* URL_SCRIPT = "data/script.xml";
    static constexpr const char* URL_STRINGS = "data/strings.xml";
    static constexpr const char* URL_STRINGS_LOCALIZED = "data/strings-localized.xml";

    ApplicationFrame1();
    ~ApplicationFrame1() override;

    [[nodiscard]] const std::shared_ptr<RectangleProgressBar>& preloader() const { return m_preloader; }

protected:
    void setDefaultProperties() override;
    void initialize() override;
    void addAssetsToDataLibrary(AssetLibrary& library) override;
    void addAdditionalAssetsToDataLibrary(AssetLibrary& library) override;
    void createLoadingInterface() override;
    void updateLoadingInterface() override;
    void resizeLoadingInterface() override;
    void removeLoadingInterface() override;
    void initFrame2() override;

private:
    std::shared_ptr<RectangleProgressBar> m_preloader;
};

} // namespace tessaru
