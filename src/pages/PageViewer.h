#pragma once

#include "pages/AbstractPage.h"
#include "pages/Dialog.h"
#include "ui/KeyboardNavigator.h"
#include "ui/ResizableSprite.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <cstdint>
#include <memory>
#include <vector>

namespace tessaru {

class DialogViewer;
class MenuViewer;
class TooltipViewer;

// The navigator of the interface: a stack of pages of which one is shown, with horizontal slides
// between them, page groups that leave the stack once the viewer has moved past them, the three
// overlay layers (tooltips, dialogs, menus, bottom to top) whose events it relays, screen views,
// pause and resume of the page on screen, and the back key. There is one viewer (getInstance()).
// A slide moves from the frame after it is asked for; the page coming in is rasterized a few
// milliseconds a frame while it moves (AbstractPage), so that no frame of it draws a page from
// scratch. From the request until the slide ends, the pages take no pointer input (one tap acts once).
class PageViewer : public ResizableSprite {
public:
    static constexpr double TIME_PAGE_SCROLL = 0.5;
    static constexpr const char* EVENT_CLOSED_TOOLTIP = "onClosedTooltip";
    static constexpr const char* EVENT_CLICKED_TOOLTIP_BUTTON = "onClickedTooltipButton";
    // The element a tip is about was tapped where it shows, lifted out of the tooltip layer.
    static constexpr const char* EVENT_CLICKED_TOOLTIP_FOCUS = "onClickedTooltipFocus";
    static constexpr const char* EVENT_CLOSED_DIALOG = "onClosedDialog";
    static constexpr const char* EVENT_CLICKED_DIALOG_BUTTON = "onClickedDialogButton";
    static constexpr const char* EVENT_CLOSED_MENU = "onClosedMenu";
    static constexpr const char* EVENT_CLICKED_MENU_BUTTON = "onClickedMenuButton";
    static double EQUATION_PAGE_SCROLL(double t);
    // The warning sign callers pass to showDialog: a new node at its natural size (20 × 18 units).
    static DisplayObjectPtr ICON_WARNING();

    PageViewer();
    ~PageViewer() override;

    // The last viewer constructed that is still alive.
    [[nodiscard]] static PageViewer* getInstance();

    void setWidth(double value) override;
    void setHeight(double value) override;

    // 0 shows the first page, 1 the second; fractions during a slide (the slide tweens "position").
    [[nodiscard]] double position() const { return _position; }
    void setPosition(double value);

    // Appends the page and slides to it (the first page is shown at once).
    void addPage(const std::shared_ptr<AbstractPage>& page);
    // Slides back to the page below the top one; removes the pages above it when it arrives.
    void goBack();
    void startPageGroup(const QString& id);
    // Ends the first group with that id; nothing when none has it.
    void endPageGroup(const QString& id);

    void showTooltip(const QString& message, const QString& buttonCaption, bool autoClose,
                     const DisplayObjectPtr& focusedElement = nullptr, const QString& position = {});
    void showDialog(const QString& title, const QString& message, const QStringList& buttonCaptions,
                    const QVariantList& buttonValues, const SymbolClass& icon, bool autoClose);
    void showMenu(const QStringList& buttonCaptions, const QVariantList& buttonValues, bool autoClose);
    // The value of the button pressed in the latest dialog (menu); null when none was pressed.
    [[nodiscard]] QVariant getClickedDialogButtonValue() const;
    [[nodiscard]] QVariant getClickedMenuButtonValue() const;

    // State, for the application's tests and tools.
    struct PageGroupInfo {
        QString id;
        int32_t startPage{-1};
        int32_t endPage{-1};
    };
    [[nodiscard]] const std::vector<std::shared_ptr<AbstractPage>>& pages() const { return m_pages; }
    [[nodiscard]] const std::vector<PageGroupInfo>& currentGroups() const { return m_currentGroups; }
    [[nodiscard]] bool isMoving() const { return m_isMoving; }
    [[nodiscard]] TooltipViewer& tooltipViewer() const { return *m_tooltipViewer; }
    [[nodiscard]] DialogViewer& dialogViewer() const { return *m_dialogViewer; }
    [[nodiscard]] MenuViewer& menuViewer() const { return *m_menuViewer; }
    // Tab, Enter and the scrolling keys on the application's stage (null without a stage).
    [[nodiscard]] KeyboardNavigator* keyboard() const { return m_keyboard.get(); }

    [[nodiscard]] double tweenValue(const QString& name) const override;
    void setTweenValue(const QString& name, double value) override;

protected:
    void redrawWidth() override;
    void redrawHeight() override;

private:
    void moveToPage(double target, bool isBack);
    void reserveOverlayBackground();
    void setLayersBackgroundMoving(bool moving);
    void onMoved();
    void redrawPosition();
    void requestRedrawPosition();
    void removePage(const std::shared_ptr<AbstractPage>& page);
    void trackScreenView();
    void onDeactivate();
    void onActivate();
    void onKeyDown(Stage& stage);
    void relay(EventDispatcher& layer, const char* layerEvent, const char* viewerEvent);

    double _position{0.0};
    std::vector<std::shared_ptr<AbstractPage>> m_pages;
    std::vector<PageGroupInfo> m_currentGroups;
    bool m_isMoving{false};
    bool mustDeleteChildrenAfterMoving{false};
    std::shared_ptr<Sprite> m_container;
    std::shared_ptr<Sprite> m_pageContainer;
    std::shared_ptr<TooltipViewer> m_tooltipViewer;
    std::shared_ptr<DialogViewer> m_dialogViewer;
    std::shared_ptr<MenuViewer> m_menuViewer;
    std::unique_ptr<KeyboardNavigator> m_keyboard;
};

} // namespace tessaru
