#pragma once

// The editor page's waveform view: one recording (file mode) or an edit
// project (project mode) drawn one pixel column per peak column around a
// fixed red play cursor in the middle, with blue lines at the start, the end
// and every mark and magenta lines between project elements. It never
// scrolls by itself: the page sets the cursor position and the view draws
// the columns around it. A press and a wheel turn are reported to the parent
// (receiveCustomMessage_ChildIsClic, receiveCustomMessage_ChildIsWheeled);
// the page decides everything else.
//
// Positions in samples are 64-bit (48 samples per millisecond); cursors and
// lengths are milliseconds.

#include "WaveTrackModel.h"

#include <QWidget>

#include <string>
#include <vector>

class QPainter;

class DrawBarGraph : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(DrawBarGraph)

public:
    // The kinds of positionKind.
    enum PositionKind
    {
        PlainPosition = 0,
        StartWithContent = 1,
        StartWithoutContent = 2,
        EndPosition = 3,
        MarkPosition = 4,
    };

    explicit DrawBarGraph(QWidget* parent = nullptr);
    DrawBarGraph(int zoomLevel, QWidget* parent);
    ~DrawBarGraph() override;

    // Set-up.
    void reset();
    void setViewId(int id) { viewId = id; }
    void setFileMode();
    void setProjectMode();
    bool isFileMode() const { return tracksModel.isFileMode(); }
    void markSelected() { unselectedLook = false; }
    void markUnselected() { unselectedLook = true; }
    bool isMarkedSelected() const { return !unselectedLook; }
    void setFolder(const std::string& text) { folder = text; }
    void setSource(const std::string& path, qint64 start, qint64 end, int channel);
    void setSource(const std::string& path);
    void addElement(const std::string& path, qint64 start, qint64 end, int channel);
    void setTrackName(const std::string& name);
    void setTrackName(const std::string& name, int index);
    void setElementName(const std::string& name, int index);
    // A mark at the sample position the text starts with (leading blanks
    // and a sign allowed, trailing characters ignored). A text that starts
    // with no number, or one outside the int range, adds nothing: false.
    bool addMark(const std::string& text);
    // A mark at a sample position already read (in 64 bits: the text form
    // stops at the int range, about 12 hours).
    void addMarkAt(qint64 samples) { marksModel.addTrackAt(samples); }
    void clearMarks();
    void clearTracks();
    void clearAll();
    void resetModels();
    void resetPositions();
    void setCursorPosition(int ms) { cursorPosition = ms; }
    int cursor() const { return cursorPosition; }

    // Loading and zoom.
    void reload();
    void zoomToFit();
    void zoomIn();
    void zoomOut();
    void refresh();
    void reloadPending();
    void setZoomLevel(int level);
    void clearInitialZoom() { initialZoomDone = false; }
    static int levelForSeconds(int seconds);
    int zoomLevel() const { return tracksModel.zoomLevel(); }
    int zoomFactor() const { return zoomFactorOf(zoomLevel()); }
    static int zoomFactorOf(int level);
    bool isAtLowestLevel() const { return zoomLevel() == 0; }
    bool isAtHighestLevel() const;
    bool isElementAtHighestLevel() const;
    int initialZoomLevel() const { return initialLevel; }

    // Tracks, elements and lengths.
    bool isStereo() const;
    bool isElementStereo() const;
    void setFirstChannel(bool first);
    bool isFirstChannel() const;
    bool isElementFirstChannel() const;
    void setCurrentElement(int index);
    int currentElement() const;
    void setSelectedElement(int index) { tracksModel.setSelectedElement(index); }
    int selectedElement() const { return tracksModel.selectedElement(); }
    int trackCount() const { return tracksModel.trackCount(); }
    int elementCount() const { return tracksModel.elementCount(); }
    int markCount() const { return marksModel.trackCount(); }
    qint64 elementStart() const;
    qint64 elementEnd() const;
    qint64 elementLength(int i) const;
    qint64 fileLength() const;
    qint64 projectLength() const;
    qint64 totalLength() const;
    qint64 elementEndTime(int i) const;
    std::string fileName() const;
    std::string trackName(int i) const;
    std::string elementName() const;

    // Positions, marks and boundaries (milliseconds).
    int positionKind(qint64 ms) const;
    int markNumberAt(qint64 ms) const;
    int markIndexAfter(qint64 ms, int step) const;
    int nextMarkIndex(qint64 ms) const;
    int previousMarkIndex(qint64 ms, bool enabled) const;
    qint64 markPosition(int index) const;
    qint64 markPositionBefore(int index) const;
    void collectBoundaries(std::vector<qint64>& boundaries) const;
    qint64 boundaryBefore(qint64 ms, int step) const;
    qint64 previousBoundary(qint64 ms) const;
    qint64 boundaryAfter(qint64 ms, int step) const;
    qint64 nextBoundary(qint64 ms) const;

    // Outputs of the last paint.
    int fileStart() const { return fileStartX; }
    int projectStart() const { return projectStartX; }
    int projectOrigin() const { return projectOriginX; }

    const WaveTrackModel& tracks() const { return tracksModel; }
    const WaveTrackModel& marks() const { return marksModel; }

signals:
    void SendCustomMouseMessageString(QString msg);
    void sendCustomMessage_IsClic(int viewId);
    void sendCustomMessage_IsWheel(int viewId, int steps, int factor);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void connectToParent();
    void loadModels();
    void paintBackground(QPainter& painter);
    void paintFile(QPainter& painter);
    void composeProject();
    void paintProject(QPainter& painter);
    // Draws columns of track 0 around the cursor; returns the x of the first
    // column drawn, or false when none was.
    bool paintColumns(QPainter& painter, int& startX);
    void paintSeparators(QPainter& painter);
    void paintEnds(QPainter& painter);

    int viewId = 0;
    int fileStartX = 0;
    int projectStartX = 0;
    int projectOriginX = 0;
    // Whether the last paint drew a column of the file or the project: a
    // start x of -1 is a real position when the cursor is just past the
    // middle of the view.
    bool fileDrawn = false;
    bool projectDrawn = false;
    int cursorPosition = 0;
    std::string folder;
    WaveTrackModel tracksModel;
    WaveTrackModel marksModel;
    int initialLevel = -1;
    bool initialZoomDone = false;
    int viewWidth = 1000;
    int viewHeight = 150;
    int margin = 0;
    bool unselectedLook = false;
    // The model state the composite track was last built from.
    quint64 composedChanges = 0;
    bool composed = false;
};
