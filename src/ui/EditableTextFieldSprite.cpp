/*
 * Runs an editable text box: keys, input method text and pointer presses change m_edit, and
 * userEdited then restarts the blink, requests a redraw and dispatches the events. The redraw
 * turns the text and the composing text at the cursor into m_layout and m_lineOrigins, which the
 * line nodes, caret, selection and later pointer presses read. Focus is held by the stage: focus()
 * and blur() ask it, while focusIn and focusOut switch the box's own state and listeners.
 * Positions in m_edit leave out the composing text, so code that works on the layout converts
 * between the two.
 */
#include "ui/EditableTextFieldSprite.h"

#include "display/DisplayEvents.h"
#include "display/Stage.h"
#include "foundation/AppUtils.h"
#include "ui/RenderUtils.h"
#include "ui/TextBlock.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace tessaru {

namespace {
// The time between two toggles, so a full on and off cycle of the caret takes 1060 ms.
constexpr double kBlinkMs = 530.0;
// The line width given where text must not wrap.
constexpr double kUnboundedWidth = 1000000.0;
constexpr uint32_t kSelectionColor = 0xF2B766;
constexpr double kSelectionAlpha = 0.55;

} // namespace

EditableTextFieldSprite::EditableTextFieldSprite(const QString& font, double size, uint32_t color)
    : m_clip(std::make_shared<Sprite>()), m_content(std::make_shared<Sprite>()), m_selection(std::make_shared<Shape>()),
      m_caret(std::make_shared<Shape>()) {
    m_format.fontName = font;
    m_format.fontSize = size;
    m_format.color = color & 0xFFFFFFu;
    addChild(m_clip);
    m_clip->addChild(m_content);
    // The selection lies at the bottom and the caret on top; placeLines puts the text lines
    // between them, so the highlight stays behind the characters.
    m_content->addChild(m_selection);
    m_content->addChild(m_caret);
    m_caret->setVisible(false);
    setMouseChildren(false);
    // Room for one line and a fifth more: a line height of 20 gives a box 24 high.
    _height = lineHeight(font, size) * 1.2;
    addEventListener(MouseEvent::MOUSE_DOWN, this, [this](const Event&) { onPress(); });
}

// The listeners capture the bare pointer, so those of all three owners (the box, its stage
// listeners and its drag) must go before the members do.
EditableTextFieldSprite::~EditableTextFieldSprite() {
    if (Stage* s = stage())
        s->clearFocus(this);
    removeEventListeners(this);
    Stage::removeListenersOfOwner(stageOwner());
    Stage::removeListenersOfOwner(dragOwner());
}

void EditableTextFieldSprite::onPress() {
    Stage* s = stage();
    if (!m_selectable || !s)
        return;
    const QPointF p = s->pointerPosition();
    if (!focus())
        return;
    // Collapses the selection to the pressed position, which becomes the anchor that the drag
    // below extends from.
    placeCursorAt(p, false);
    // The press is the box's: a scroll view around it does not scroll.
    s->claimPointerEvent(this);
    // Dragging from here selects; the moves are followed anywhere on the stage until the release.
    s->addEventListener(MouseEvent::MOUSE_MOVE, dragOwner(), [this, s](const Event&) {
        if (m_focused)
            placeCursorAt(s->pointerPosition(), true);
    });
    s->addEventListener(MouseEvent::MOUSE_UP, dragOwner(), [this, s](const Event&) {
        // Where the system has a selection clipboard (X11), a dragged selection fills it.
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard && clipboard->supportsSelection() && m_edit.hasSelection()) {
            const int begin = m_edit.selectionBegin();
            clipboard->setText(m_edit.text().mid(begin, m_edit.selectionEnd() - begin), QClipboard::Selection);
        }
        s->removeEventListeners(dragOwner());
    });
}

void EditableTextFieldSprite::onStagePress() {
    Stage* s = stage();
    if (!s)
        return;
    // When focus came while the pointer was down, that same press can still arrive here. It is let
    // through once, so that a press on another object that focuses the box does not end the
    // editing it just began.
    if (m_focusedDuringPress) {
        m_focusedDuringPress = false;
        return;
    }
    // A press anywhere outside the box ends editing.
    const DisplayObject* target = s->pointerTarget();
    if (target != this && !contains(target))
        blur();
}

// Lays out an empty text: QTextLayout still makes one line for it, whose height comes from the
// font alone. The leading of a box is not included.
double EditableTextFieldSprite::lineHeight(const QString& font, double size) {
    CharacterFormat format;
    format.fontName = font;
    format.fontSize = size;
    QTextLayout layout(QString(), format.font());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(kUnboundedWidth);
    layout.endLayout();
    return line.height();
}

// Measures the first line only, unwrapped and without extra letter spacing, since the format made
// here has no tracking.
double EditableTextFieldSprite::lineWidth(const QString& font, double size, const QString& text) {
    CharacterFormat format;
    format.fontName = font;
    format.fontSize = size;
    QTextLayout layout(text, format.font());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(kUnboundedWidth);
    layout.endLayout();
    return line.naturalTextWidth();
}

void EditableTextFieldSprite::setFont(const QString& font) {
    if (font == m_format.fontName)
        return;
    m_format.fontName = font;
    requestRedraw();
}

// The box keeps its height; only the constructor here derives it from the font, so a larger size
// may need a new height from the owner.
void EditableTextFieldSprite::setSize(double size) {
    if (size == m_format.fontSize)
        return;
    m_format.fontSize = size;
    requestRedraw();
}

void EditableTextFieldSprite::setColor(uint32_t rgb) {
    m_format.color = rgb & 0xFFFFFFu;
    requestRedraw();
}

void EditableTextFieldSprite::setAlign(TextSpriteAlign align) {
    if (align == m_align)
        return;
    m_align = align;
    requestRedraw();
}

// CharacterFormat adds the left and right tracking together; the left one stays 0 here, so the
// right one is the whole spacing.
void EditableTextFieldSprite::setLetterSpacing(double spacing) {
    m_format.trackingRight = spacing;
    requestRedraw();
}

void EditableTextFieldSprite::setLeading(double leading) {
    m_leading = leading;
    requestRedraw();
}

// Dispatches no change event, unlike an edit by the user. Composing text is dropped because it
// belonged to a place in the old text.
void EditableTextFieldSprite::setText(const QString& text) {
    if (text == m_edit.text())
        return;
    m_edit.setText(text);
    m_preedit.clear();
    requestRedraw();
}

// Wrapping and multiline are one setting: it also makes Return insert a line break instead of
// dispatching EVENT_ENTER, and places the text at the top instead of the middle.
void EditableTextFieldSprite::setWordWrap(bool on) {
    m_edit.setMultiline(on);
    requestRedraw();
}

void EditableTextFieldSprite::setSelection(int begin, int end) {
    m_edit.setSelection(begin, end);
    requestRedraw();
}

void EditableTextFieldSprite::selectAll() {
    m_edit.selectAll();
    requestRedraw();
}

// True only if the stage really holds this box as its focus afterwards; a box that is not on a
// stage cannot be focused.
bool EditableTextFieldSprite::focus() {
    Stage* s = stage();
    if (!s)
        return false;
    s->setFocus(this);
    return s->focus() == this;
}

void EditableTextFieldSprite::blur() {
    if (Stage* s = stage())
        s->clearFocus(this);
}

void EditableTextFieldSprite::onRemovedFromStage() {
    // Must come before the base call, while stage() can still be reached: blur() does nothing
    // without a stage.
    blur();
    ResizableSprite::onRemovedFromStage();
}

void EditableTextFieldSprite::focusIn() {
    if (Stage* s = stage()) {
        m_focusedDuringPress = s->isPointerDown();
        s->addEventListener(MouseEvent::MOUSE_DOWN, stageOwner(), [this](const Event&) { onStagePress(); });
        // The release clears the flag, so the next press outside the box ends editing even if the
        // focusing press never reached onStagePress.
        s->addEventListener(MouseEvent::MOUSE_UP, stageOwner(), [this](const Event&) { m_focusedDuringPress = false; });
    }
    m_focused = true;
    m_caretOn = true;
    m_blinkTimer.start(kBlinkMs, [this] { blink(); });
    requestRedraw();
    // Dispatched last, so listeners find the box already focused with its timer running.
    dispatchEvent(EVENT_GOT_FOCUS);
}

// Undoes focusIn and also ends a drag in progress. Composing text that was not committed is
// discarded without a change event.
void EditableTextFieldSprite::focusOut() {
    Stage::removeListenersOfOwner(stageOwner());
    Stage::removeListenersOfOwner(dragOwner());
    m_focused = false;
    m_preedit.clear();
    m_blinkTimer.stop();
    requestRedraw();
    dispatchEvent(EVENT_LOST_FOCUS);
}

void EditableTextFieldSprite::blink() {
    m_caretOn = !m_caretOn;
    // Sets the visibility directly, since a blink needs no new layout. The condition matches the
    // one in drawCaret, so a redraw between two blinks does not alter what shows.
    m_caret->setVisible(m_focused && m_caretOn && !m_edit.hasSelection());
    m_blinkTimer.restart(kBlinkMs);
}

// Also called with false for cursor moves and refused edits, which need the caret shown and a
// redraw but no change event.
void EditableTextFieldSprite::userEdited(bool changed) {
    // Typing shows the cursor at once.
    m_caretOn = true;
    if (m_focused)
        m_blinkTimer.restart(kBlinkMs);
    requestRedraw();
    // Read before the change event, whose listeners may edit the text again. A limit event can
    // follow even when nothing changed.
    const bool cut = m_edit.takeCutByLimit();
    if (changed)
        dispatchEvent(EVENT_CHANGED);
    if (cut)
        dispatchEvent(EVENT_LIMIT);
}

void EditableTextFieldSprite::inputMethodCommit(const QString& commit, const QString& preedit, int replaceStart,
                                                int replaceLength) {
    if (!m_editable) {
        m_preedit.clear();
        requestRedraw();
        return;
    }
    // Only the committed part enters m_edit and counts as a change; the composing part is kept
    // beside it in m_preedit and merely shown.
    const bool changed = m_edit.replace(replaceStart, replaceLength, commit);
    m_preedit = m_edit.acceptable(preedit);
    userEdited(changed);
}

// Returns whether the key was used; false leaves it to the caller. In a box that is not editable
// the editing keys are still used up but change nothing, while cursor moves, selecting and copying
// work.
bool EditableTextFieldSprite::inputKeyPress(int key, const QString& text, Qt::KeyboardModifiers modifiers) {
    const bool select = modifiers.testFlag(Qt::ShiftModifier);
    const bool command = modifiers.testFlag(Qt::ControlModifier) || modifiers.testFlag(Qt::MetaModifier);
    using Move = TextEditState::Move;
    switch (key) {
    case Qt::Key_Backspace:
        userEdited(m_editable && m_edit.deleteBackward());
        return true;
    case Qt::Key_Delete:
        userEdited(m_editable && m_edit.deleteForward());
        return true;
    case Qt::Key_Left:
        m_edit.moveCursor(Move::Left, select);
        userEdited(false);
        return true;
    case Qt::Key_Right:
        m_edit.moveCursor(Move::Right, select);
        userEdited(false);
        return true;
    case Qt::Key_Home:
        m_edit.moveCursor(Move::Home, select);
        userEdited(false);
        return true;
    case Qt::Key_End:
        m_edit.moveCursor(Move::End, select);
        userEdited(false);
        return true;
    case Qt::Key_Escape:
        blur(); // ends editing; the next Escape goes back
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false; // the keyboard navigation moves on and ends editing
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_edit.multiline()) {
            userEdited(m_editable && m_edit.insert(QStringLiteral("\n")));
            return true;
        }
        {
            // The "done" key; a listener may take the box off the stage or end its life.
            const std::shared_ptr<DisplayObject> self = weak_from_this().lock();
            // The reference in self keeps the members readable after the listeners return. Locking
            // the weak pointer gives null instead of throwing if no shared pointer owns the box.
            dispatchEvent(EVENT_ENTER);
            if (!m_keepsFocusOnEnter)
                blur();
        }
        return true;
    case Qt::Key_A:
        // Without Ctrl or Meta the letter leaves the switch and is inserted below like other text.
        if (command) {
            selectAll();
            return true;
        }
        break;
    case Qt::Key_C:
    case Qt::Key_X:
    case Qt::Key_V:
        if (command) {
            clipboardKey(key);
            return true;
        }
        break;
    default:
        break;
    }
    // One character that is not a control character is enough. Empty text, as from a modifier
    // pressed alone, is not printable, so such a key is left to the caller.
    const bool printable =
        std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() != QChar::Other_Control; });
    if (command || !printable)
        return false;
    userEdited(m_editable && m_edit.insert(text));
    return true;
}

QRectF EditableTextFieldSprite::inputRectangle() const {
    return pixelRectangle(localToGlobal(QPointF(0, 0)), localToGlobal(QPointF(_width, _height)));
}

// Rounds the edges to whole pixels and keeps the result at least 1 by 1. Corners (10.4, 5.5) and
// (10.6, 5.5) give x from 10 to 11 and y from 6 to 7. A right or bottom edge before its opposite
// one is first moved to 1 past it.
QRectF EditableTextFieldSprite::pixelRectangle(QPointF topLeft, QPointF bottomRight) {
    double right = bottomRight.x();
    double bottom = bottomRight.y();
    if (right < topLeft.x())
        right = topLeft.x() + 1;
    if (bottom < topLeft.y())
        bottom = topLeft.y() + 1;
    const double left = std::round(topLeft.x());
    const double top = std::round(topLeft.y());
    return QRectF(QPointF(left, top),
                  QPointF(std::max(std::round(right), left + 1), std::max(std::round(bottom), top + 1)));
}

void EditableTextFieldSprite::clipboardKey(int key) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    const int begin = m_edit.selectionBegin();
    const QString selected = m_edit.text().mid(begin, m_edit.selectionEnd() - begin);
    if (key == Qt::Key_V) {
        // Pasted text follows the same rules as typed text: the limit, the accepted characters,
        // no line breaks in a single line.
        userEdited(m_editable && m_edit.insert(clipboard->text()));
        return;
    }
    // Copy or cut with nothing selected leaves the clipboard's content alone.
    if (selected.isEmpty())
        return;
    clipboard->setText(selected);
    // Inserting an empty string over the selection removes it; a box that is not editable only
    // copies.
    if (key == Qt::Key_X)
        userEdited(m_editable && m_edit.insert(QString()));
}

void EditableTextFieldSprite::placeCursorAt(QPointF global, bool extend) {
    if (!m_layout)
        return;
    // Converted through m_content, not the box, so the horizontal scroll is already taken into
    // account.
    const QPointF p = m_content->globalToLocal(global);
    int index = static_cast<int>(m_edit.text().size());
    for (int i = 0; i < m_layout->lineCount(); ++i) {
        const QTextLine line = m_layout->lineAt(i);
        const QPointF origin = m_lineOrigins[static_cast<size_t>(i)];
        // The first line whose bottom lies below the point wins, so a point above the text takes
        // the first line and one below it the last.
        if (p.y() < origin.y() + line.height() || i + 1 == m_layout->lineCount()) {
            index = line.xToCursor(p.x() - origin.x());
            break;
        }
    }
    // The layout may show composed text after the cursor; positions past it belong to the text.
    if (!m_preedit.isEmpty() && index > m_edit.cursor())
        index = std::max(m_edit.cursor(), index - static_cast<int>(m_preedit.size()));
    // Cleared only after its length has served to map the index. With the text "abcd", the cursor
    // at 2 and 3 composing characters, shown index 6 becomes 3, and index 4, inside the composing
    // text, becomes 2.
    m_preedit.clear();
    const int anchor = extend ? m_edit.anchor() : index;
    // A drag that stays at the same position does not restart the blink or request a redraw with
    // every move.
    if (extend && anchor == m_edit.anchor() && index == m_edit.cursor())
        return;
    m_edit.setSelection(anchor, index);
    userEdited(false);
}

void EditableTextFieldSprite::requestRedraw() {
    RenderUtils::addFunction(this, &EditableTextFieldSprite::redraw);
}

// The order matters: layOutText makes m_layout, placeLines fills m_lineOrigins from it, the caret
// and the selection read both, and the scroll needs the caret's place.
void EditableTextFieldSprite::redraw() {
    const double w = std::max(0.0, _width);
    const double h = std::max(0.0, _height);
    drawBox(w, h);
    const double blockHeight = layOutText(w);
    placeLines(w, h, blockHeight);
    const auto [caretX, caretWidth] = drawCaret();
    drawSelection();
    scrollToCaret(w, caretX, caretWidth);
}

void EditableTextFieldSprite::drawBox(double w, double h) {
    graphics().clear();
    graphics().beginFill(0xFFFFFF, 0.0); // the whole box takes taps
    graphics().drawRect(0, 0, w, h);
    graphics().endFill();
    m_clip->setScrollRect(QRectF(0, 0, w, h));
}

// Positions up to the cursor are the same as in m_edit; later ones are shifted by the composing
// text's length. "abcd" with the cursor at 2 and "xy" composing shows "abxycd".
QString EditableTextFieldSprite::shownText() const {
    const QString& text = m_edit.text();
    const int cursor = m_edit.cursor();
    return text.left(cursor) + m_preedit + text.mid(cursor);
}

double EditableTextFieldSprite::layOutText(double w) {
    const QString shown = shownText();
    TextBlock block({TextRun{shown, m_format, std::nullopt}}, m_format,
                    m_edit.multiline() ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    QTextLayout& layout = block.layout();
    // The composing text is underlined over the text's own format.
    QList<QTextLayout::FormatRange> formats{{0, static_cast<int>(shown.size()), m_format.charFormat()}};
    if (!m_preedit.isEmpty()) {
        QTextCharFormat composing = m_format.charFormat();
        composing.setFontUnderline(true);
        formats.append({m_edit.cursor(), static_cast<int>(m_preedit.size()), composing});
    }
    layout.setFormats(formats);

    // A wrapped line gets a width of at least 1, even in a box with no width.
    const double lineWidth = m_edit.multiline() ? std::max(1.0, w) : kUnboundedWidth;
    double y = 0;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, y));
        y += line.height() + m_leading;
    }
    layout.endLayout();
    // The shared layout outlives the local block; the line nodes and pointer placement use it
    // until the next redraw.
    m_layout = block.sharedLayout();
    // The loop adds the leading after the last line too, so it is taken off: two lines of 20 with
    // a leading of 4 reach 48 and give 44.
    return std::max(0.0, y - m_leading);
}

void EditableTextFieldSprite::placeLines(double w, double h, double blockHeight) {
    // A single line sits in the middle of the box, as native text boxes show it.
    const double top = m_edit.multiline() ? 0 : std::round((h - blockHeight) / 2);
    // The old nodes draw lines of the previous layout, so they are replaced, not moved.
    for (const auto& node : m_lines)
        m_content->removeChild(node.get());
    m_lines.clear();
    m_lineOrigins.clear();
    for (int i = 0; i < m_layout->lineCount(); ++i) {
        const QTextLine line = m_layout->lineAt(i);
        const double lw = line.naturalTextWidth();
        // A line wider than the box starts at its left edge whatever the alignment.
        const double x = lw < w ? TextBlock::alignedX(m_align, w, lw) : 0;
        // Holds the alignment and the vertical offset, which the layout itself does not know;
        // every x taken from a line needs this origin added.
        m_lineOrigins.emplace_back(x, top + line.y());
    }
    for (int i = 0; i < m_layout->lineCount(); ++i) {
        auto node = std::make_shared<TextLine>(m_layout, i, QColor::fromRgb(m_format.color));
        node->setPosition(m_lineOrigins[static_cast<size_t>(i)].x(), m_lineOrigins[static_cast<size_t>(i)].y());
        m_content->addChildAt(node, m_content->getChildIndex(m_caret.get()));
        m_lines.push_back(std::move(node));
    }
}

std::pair<QPointF, double> EditableTextFieldSprite::pointOf(int pos) const {
    const int shownSize = static_cast<int>(m_edit.text().size() + m_preedit.size());
    const QTextLine line = m_layout->lineForTextPosition(std::min(pos, shownSize));
    const int index = line.isValid() ? line.lineNumber() : 0;
    const QTextLine l = m_layout->lineAt(index);
    const QPointF origin = m_lineOrigins[static_cast<size_t>(index)];
    return {QPointF(origin.x() + l.cursorToX(pos), origin.y()), l.height()};
}

std::pair<double, double> EditableTextFieldSprite::drawCaret() {
    const double scale = AppUtils::getScreenDensityScale();
    // At least one pixel wide: a scale of 1 gives 0.6, rounded to 1, and a scale of 3 gives 1.8,
    // rounded to 2.
    const double caretWidth = std::max(1.0, std::round(0.6 * scale));
    // The caret stands after the composing text, not at the cursor position in m_edit.
    const auto [caretAt, caretHeight] = pointOf(m_edit.cursor() + static_cast<int>(m_preedit.size()));
    m_caret->graphics().clear();
    m_caret->graphics().beginFill(m_format.color);
    m_caret->graphics().drawRect(0, 0, caretWidth, caretHeight);
    m_caret->graphics().endFill();
    m_caret->setPosition(std::round(caretAt.x()), caretAt.y());
    m_caret->setVisible(m_focused && m_caretOn && !m_edit.hasSelection());
    return {caretAt.x(), caretWidth};
}

void EditableTextFieldSprite::drawSelection() {
    m_selection->graphics().clear();
    if (!m_focused || !m_edit.hasSelection())
        return;
    // In the shown text's positions: the composing text sits at the cursor.
    m_selection->graphics().beginFill(kSelectionColor, kSelectionAlpha);
    const int begin = m_edit.selectionBegin();
    // The end moves only if it lies after the cursor. With 1 to 4 selected, the cursor at 1 and 2
    // composing characters, the highlight runs from 1 to 6.
    const int end =
        m_edit.selectionEnd() + (m_edit.selectionEnd() > m_edit.cursor() ? static_cast<int>(m_preedit.size()) : 0);
    for (int i = 0; i < m_layout->lineCount(); ++i) {
        const QTextLine l = m_layout->lineAt(i);
        // Cuts the selection to this line's characters: 5 to 12 over lines of ten gives 5 to 10 on
        // the first and 10 to 12 on the second.
        const int from = std::max(begin, l.textStart());
        const int to = std::min(end, l.textStart() + l.textLength());
        if (from >= to)
            continue;
        const QPointF origin = m_lineOrigins[static_cast<size_t>(i)];
        const double x0 = origin.x() + l.cursorToX(from);
        const double x1 = origin.x() + l.cursorToX(to);
        m_selection->graphics().drawRect(x0, origin.y(), x1 - x0, l.height());
    }
    m_selection->graphics().endFill();
}

void EditableTextFieldSprite::scrollToCaret(double w, double caretX, double caretWidth) {
    // A single line longer than the box scrolls so that the cursor stays in view.
    const double lineW = m_layout->lineCount() > 0 ? m_layout->lineAt(0).naturalTextWidth() : 0;
    if (m_edit.multiline() || lineW + caretWidth <= w) {
        m_scrollX = 0;
    } else {
        // The scroll is kept between redraws and changes only when the caret would leave the view.
        // With a width of 100, a caret 2 wide at 120 and no scroll yet, it becomes 22, which puts
        // the caret at 98.
        if (caretX - m_scrollX > w - caretWidth)
            m_scrollX = caretX - w + caretWidth;
        if (caretX - m_scrollX < 0)
            m_scrollX = caretX;
        m_scrollX = std::clamp(m_scrollX, 0.0, std::max(0.0, lineW + caretWidth - w));
    }
    m_content->setX(-m_scrollX);
}

} // namespace tessaru
