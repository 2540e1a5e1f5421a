#pragma once

#include "display/Sprite.h"
#include "display/TextLine.h"
#include "ui/CharacterFormat.h"
#include "ui/TextBlock.h"
#include "ui/TextSpriteAlign.h"

#include <limits>
#include <memory>
#include <vector>

namespace tessaru {

// A block of text in one character format: laid out line by line, either one unbounded line per
// paragraph (autoSize) or wrapped to a set width, with line alignment, leading below every line
// and tracking, and placed around the node's origin by a block alignment. Lengths are node units
// (device pixels at scale 1); callers pass sizes already multiplied by the density scale.
// A setter only marks the layout stale when its value changes (block alignment only the
// placement); the text is laid out once, when a size or a laid-out value is read, when bounds are
// asked for, or at the next frame of the stage. Children: the text container, which holds one
// TextLine per line.
class TextSprite : public Sprite {
public:
    static constexpr double NO_LIMIT = std::numeric_limits<double>::quiet_NaN();

    explicit TextSprite(const QString& font = {}, double size = 12, uint32_t color = 0, double alpha = 1);
    ~TextSprite() override;

    [[nodiscard]] const QString& text() const { return _text; }
    void setText(const QString& text);
    [[nodiscard]] bool autoSize() const { return _autoSize; }
    void setAutoSize(bool on);

    // The block's size times the node's scale. Setting the width wraps the text to it (autoSize
    // off); setting the height throws std::logic_error.
    [[nodiscard]] double width() const override;
    [[nodiscard]] double height() const override;
    void setWidth(double value) override;
    void setHeight(double value) override;

    // Line alignment: Left, Center or Right (any other value shows as Left).
    [[nodiscard]] TextSpriteAlign align() const { return _align; }
    void setAlign(TextSpriteAlign align);
    // Left, Center or Right (any other value shows as Center).
    [[nodiscard]] TextSpriteAlign blockAlignHorizontal() const { return _blockAlignHorizontal; }
    void setBlockAlignHorizontal(TextSpriteAlign align);
    // Top, Middle or Bottom (any other value shows as Middle); Baseline is refused with
    // std::invalid_argument (the value is not taken).
    [[nodiscard]] TextSpriteAlign blockAlignVertical() const { return _blockAlignVertical; }
    void setBlockAlignVertical(TextSpriteAlign align);

    [[nodiscard]] double leading() const { return _leading; }
    void setLeading(double leading);
    // Line spacing as design tools state it: font size + leading.
    [[nodiscard]] double leadingAsPhotoshop() const;
    void setLeadingAsPhotoshop(double value);
    [[nodiscard]] double tracking() const { return _tracking; }
    void setTracking(double tracking);
    // Tracking in thousandths of an em.
    [[nodiscard]] double trackingAsPhotoshop() const;
    void setTrackingAsPhotoshop(double value);

    [[nodiscard]] const QString& fontName() const { return m_format.fontName; }
    void setFontName(const QString& name);
    [[nodiscard]] double fontSize() const { return m_format.fontSize; }
    void setFontSize(double size);
    [[nodiscard]] uint32_t color() const { return m_format.color; }
    void setColor(uint32_t rgb);
    [[nodiscard]] const QString& digitWidth() const { return m_format.digitWidth; }
    void setDigitWidth(const QString& value);
    [[nodiscard]] const QString& renderingMode() const { return m_format.renderingMode; }
    void setRenderingMode(const QString& value);
    [[nodiscard]] const QString& cffHinting() const { return m_format.cffHinting; }
    void setCffHinting(const QString& value);
    // Only the application's embedded fonts are ever used; the flag is kept for callers.
    [[nodiscard]] bool embeddedFonts() const { return m_embeddedFonts; }
    void setEmbeddedFonts(bool on);
    [[nodiscard]] const CharacterFormat& format() const { return m_format; }

    [[nodiscard]] bool border() const { return _border; }
    void setBorder(bool on);
    // NaN: no limit; else lines that would end below it are not placed.
    [[nodiscard]] double maxHeight() const { return _maxHeight; }
    void setMaxHeight(double value);
    [[nodiscard]] bool trimFirstLineIfBlank() const { return _trimFirstLineIfBlank; }
    void setTrimFirstLineIfBlank(bool on);
    // Set to another node's lastTextLine() to show the rest of that node's text here.
    [[nodiscard]] const TextLineRef& previousTextLine() const { return _previousTextLine; }
    void setPreviousTextLine(const TextLineRef& line);
    [[nodiscard]] const TextLineRef& lastTextLine() const { return validate()._lastTextLine; }

    // Metrics of the latest layout (NaN without lines): ascent of the first line, descent of the
    // last, distance from the first line's top to its baseline.
    [[nodiscard]] double ascent() const { return validate()._ascent; }
    [[nodiscard]] double descent() const { return validate()._descent; }
    [[nodiscard]] double baseline() const { return validate()._baseline; }
    // "complete" when every character was placed, "success" when maxHeight stopped the layout.
    [[nodiscard]] const QString& textLineCreationResult() const { return validate().m_creationResult; }

    // The lines now shown, top to bottom.
    [[nodiscard]] const std::vector<std::shared_ptr<TextLine>>& lines() const { return validate().m_lines; }
    [[nodiscard]] const std::shared_ptr<Sprite>& textContainer() const { return validate().m_container; }

    // Sets the tracking so that width() reaches `desiredWidth`: a coarse-to-fine search on
    // trackingAsPhotoshop, one more pass at half the step while the step is above 1 (eight passes
    // from 100 down to 0.78125), within -1000 … 3000.
    void setTrackingForWidth(double desiredWidth, double step = 100, bool reset = true);

    // The index in the text of the character under a stage point, or -1.
    [[nodiscard]] int getCharAtPosition(QPointF global) const;
    // The same for the pointer (-1 while the node is not on a stage).
    [[nodiscard]] int getCharAtMousePosition() const;

protected:
    // Mark the lines, or only their placement, stale and queue the layout for the next frame.
    void redraw();
    void redrawPosition();
    // Lays out or places the lines now when they are stale; returns the node.
    const TextSprite& validate() const;
    void onAddedToStage() override;
    [[nodiscard]] QRectF contentBounds(bool withStrokes) const override;
    // Called after each layout or placement of the lines; empty in the base.
    virtual void onLaidOut() {}
    // The content the layout shows: one run of the whole text in the node's format. Rich text
    // builds runs from its markup.
    [[nodiscard]] virtual TextContent getTextElement(const QString& text) const;
    // The run of `content` that holds the character at `index`, or null.
    [[nodiscard]] static const TextRun* getElementAtPos(const TextContent& content, int index);
    // The content of the latest layout (the continued text when previousTextLine is set).
    [[nodiscard]] const TextContent& laidContent() const;

    CharacterFormat m_format;
    QString _text;
    bool _autoSize{true};
    double _width{0.0};
    double _height{0.0};
    double _maxHeight{NO_LIMIT};
    TextSpriteAlign _align{TextSpriteAlign::Left};
    TextSpriteAlign _blockAlignHorizontal{TextSpriteAlign::Left};
    TextSpriteAlign _blockAlignVertical{TextSpriteAlign::Top};
    double _leading{0.0};
    double _tracking{0.0};
    bool _border{false};
    bool _trimFirstLineIfBlank{false};
    TextLineRef _previousTextLine;
    TextLineRef _lastTextLine;
    double _ascent{NO_LIMIT};
    double _descent{NO_LIMIT};
    double _baseline{NO_LIMIT};

private:
    void setFormat(const CharacterFormat& format);
    void queueLayout();
    void layOutIfStale();
    void layOut();
    void place();

    std::shared_ptr<Sprite> m_container;
    std::shared_ptr<const TextBlock> m_block;
    std::vector<std::shared_ptr<TextLine>> m_lines;
    bool m_embeddedFonts{true};
    QString m_creationResult{QStringLiteral("complete")};
    bool m_layoutStale{true};
    bool m_placementStale{true};
};

} // namespace tessaru
