/*
 * Turns path text into figures of lines, Bezier curves and arcs, and works out where the markers
 * go. The text is split into tokens once; Run takes a command letter, and that command's method
 * reads groups of numbers until one cannot be read, usually because the next letter follows. The
 * methods share the token index, the current point, the point that smooth curves reflect, and the
 * bearing. They also record the directions from which PlaceMarkers, called after Run, gets its
 * angles.
 */
#include "toolkit/graphics/svg/SvgPathData.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <numbers>

#include "toolkit/graphics/svg/SvgValues.h"

namespace {

constexpr double kSvgPathUnset = DBL_MAX;
// The share of the way to its control point at which a quadratic curve has the inner points of an
// equal cubic one.
constexpr double kSvgTwoThirds = 2.0 / 3.0;

// An exact comparison is enough, as the mark is assigned and not calculated.
bool SvgPathIsUnset(const CKTPoint& point)
{
    return point.x == kSvgPathUnset && point.y == kSvgPathUnset;
}

// Mirrors the point through the other: (2, 3) about (5, 5) gives (8, 7).
CKTPoint SvgReflect(const CKTPoint& point, const CKTPoint& about)
{
    return CKTPoint(2 * about.x - point.x, 2 * about.y - point.y, 0.0);
}

CKTPoint SvgTowards(const CKTPoint& from, const CKTPoint& to, double share)
{
    return CKTPoint(from.x + share * (to.x - from.x), from.y + share * (to.y - from.y), 0.0);
}

// The parse of one "d" text: the tokens, where reading stands, and the
// state the commands share.
class SvgPathParser {
public:
    SvgPathParser(const CString& text, KTSvgFigures& figures, CStringArray* messages)
        : m_figures(figures), m_messages(messages)
    {
        SvgSplitNumbers(text, ",", m_tokens);
    }

    void Run();
    void PlaceMarkers(KTSvgPathMarkers& markers) const;

private:
    INT_PTR TokenCount() const { return static_cast<INT_PTR>(m_tokens.size()); }
    bool IsCommandToken(INT_PTR index) const;
    // Needs at least one figure, which Run makes before the first command.
    CKTComplexGeometry& Figure() { return *m_figures.back(); }
    void NewFigure();
    BOOL ReadNumber(double& number) { return SvgReadNumberToken(m_tokens, m_index, number, TRUE); }
    BOOL ReadPoint(CKTPoint& point, bool relativeToCurrent);
    void ReportArgument(char letter, int argument);

    void RunCommand(char letter);
    void MoveTo();
    void LineTos();
    void HorizontalOrVertical(bool horizontal);
    void Cubic(char letter, bool smooth);
    void Quadratic(char letter, bool smooth);
    void Arc(char letter);
    void Close();
    void Bearing();

    void ArriveAt(const CKTPoint& point, const CKTPoint& from, const CKTPoint& firstDirection);
    CKTPoint TurnedByBearing(const CKTPoint& point) const;
    void AddCubic(const CKTPoint& c1, const CKTPoint& c2, const CKTPoint& end);

    KTSvgFigures& m_figures;
    CStringArray* m_messages;
    std::vector<CString> m_tokens;
    INT_PTR m_index = 0;
    CKTPoint m_current;
    // The last control point after a curve, otherwise the point reached.
    CKTPoint m_previous;
    double m_bearing = 0.0;
    bool m_relative = false;
    char m_lastCommand = '\0';
    CKTPoint m_startMarker{kSvgPathUnset, kSvgPathUnset, 0.0};
    CKTPoint m_firstDirection{kSvgPathUnset, kSvgPathUnset, 0.0};
    CKTPoint m_lastPoint;
    CKTPoint m_lastFrom;
};

bool SvgPathParser::IsCommandToken(INT_PTR index) const
{
    const CString& token = m_tokens[static_cast<std::size_t>(index)];
    return token.GetLength() == 1 && std::isalpha(static_cast<unsigned char>(token[0])) != 0;
}

void SvgPathParser::NewFigure()
{
    m_figures.push_back(std::make_unique<CKTComplexGeometry>());
    // A figure stays open unless Close marks it.
    m_figures.back()->SetClosed(FALSE);
}

BOOL SvgPathParser::ReadPoint(CKTPoint& point, bool relativeToCurrent)
{
    double x = 0.0;
    double y = 0.0;
    // The caller's point is written only when both numbers were read.
    if (!ReadNumber(x) || !ReadNumber(y)) return FALSE;
    point = relativeToCurrent ? CKTPoint(m_current.x + x, m_current.y + y, 0.0) : CKTPoint(x, y, 0.0);
    return TRUE;
}

void SvgPathParser::ReportArgument(char letter, int argument)
{
    if (m_messages == nullptr) return;
    CString message;
    message.Format("CKTSVGPath::ReadPathAttribute[%d]: '%c' - cannot read point %d", static_cast<int>(m_index), letter,
                   argument);
    m_messages->Add(message);
}

void SvgPathParser::Run()
{
    m_figures.clear();
    NewFigure();
    while (m_index < TokenCount()) {
        const INT_PTR before = m_index;
        if (IsCommandToken(m_index)) {
            const char letter = m_tokens[static_cast<std::size_t>(m_index++)][0];
            m_relative = std::islower(static_cast<unsigned char>(letter)) != 0;
            RunCommand(letter);
            // Set after the command has run, so that MoveTo still sees the command before its own.
            m_lastCommand = letter;
        } else {
            // Numbers that no command took are read as lines, relative or absolute as the last
            // letter was.
            LineTos();
        }
        // A token that LineTos cannot read would otherwise be met again without end.
        if (m_index == before) ++m_index;  // every pass moves on
    }
}

void SvgPathParser::RunCommand(char letter)
{
    switch (std::toupper(static_cast<unsigned char>(letter))) {
    case 'M': MoveTo(); break;
    case 'L': LineTos(); break;
    case 'H': HorizontalOrVertical(true); break;
    case 'V': HorizontalOrVertical(false); break;
    case 'C': Cubic(letter, false); break;
    case 'S': Cubic(letter, true); break;
    case 'Q': Quadratic(letter, false); break;
    case 'T': Quadratic(letter, true); break;
    case 'A': Arc(letter); break;
    case 'Z': Close(); break;
    case 'B': Bearing(); break;
    default:
        if (m_messages != nullptr) {
            CString message;
            message.Format("CKTSVGImage: Unsupported command: %c", letter);
            m_messages->Add(message);
        }
        break;
    }
}

void SvgPathParser::ArriveAt(const CKTPoint& point, const CKTPoint& from, const CKTPoint& firstDirection)
{
    // Only the path's first segment sets this, for the angle of the start marker.
    if (SvgPathIsUnset(m_firstDirection)) m_firstDirection = firstDirection;
    // Callers pass m_current itself as "from", so it has to be copied before m_current changes
    // below.
    m_lastFrom = from;
    m_lastPoint = point;
    m_current = point;
}

void SvgPathParser::MoveTo()
{
    CKTPoint point;
    // The index already stands behind the letter, so this is the letter's own place; 0 means the
    // path opens with it and uses the figure Run made.
    const INT_PTR commandIndex = m_index - 1;
    if (!ReadPoint(point, m_relative)) return;
    const bool afterClose = m_lastCommand == 'Z' || m_lastCommand == 'z';
    // After a close the figure that Close began is used; another would leave an empty one between
    // them.
    if (commandIndex > 0 && !afterClose) NewFigure();
    Figure().SetStart(point);
    m_current = m_previous = point;
    m_lastPoint = m_lastFrom = point;
    if (SvgPathIsUnset(m_startMarker)) m_startMarker = point;
    // Further pairs are lines: "M 0 0 10 0" moves to (0, 0) and draws to (10, 0).
    LineTos();
}

void SvgPathParser::LineTos()
{
    CKTPoint point;
    while (ReadPoint(point, m_relative)) {
        Figure().AddLine(point);
        ArriveAt(point, m_current, point);
        m_previous = point;
    }
}

CKTPoint SvgPathParser::TurnedByBearing(const CKTPoint& point) const
{
    if (m_bearing == 0.0) return point;
    // Keeps the distance from m_previous and replaces the direction: from (0, 0), the point (10,
    // 0) with a bearing of 90 degrees becomes (0, 10).
    const double distance = std::hypot(point.x - m_previous.x, point.y - m_previous.y);
    const double radians = m_bearing * std::numbers::pi / 180.0;
    return CKTPoint(m_previous.x + distance * std::cos(radians), m_previous.y + distance * std::sin(radians), 0.0);
}

void SvgPathParser::HorizontalOrVertical(bool horizontal)
{
    double value = 0.0;
    while (ReadNumber(value)) {
        // Starting from the current point keeps the other coordinate: at (5, 5), "h 10" leads to
        // (15, 5) and "H 10" to (10, 5).
        CKTPoint point = m_current;
        double& coordinate = horizontal ? point.x : point.y;
        coordinate = m_relative ? coordinate + value : value;
        point = TurnedByBearing(point);
        Figure().AddLine(point);
        ArriveAt(point, m_current, point);
        m_previous = point;
    }
}

void SvgPathParser::AddCubic(const CKTPoint& c1, const CKTPoint& c2, const CKTPoint& end)
{
    Figure().AddBezier(c1, c2, end);
    // The curve leaves towards c1 and arrives from c2, which gives the directions for the markers.
    ArriveAt(end, c2, c1);
}

// A group missing its first point ends the command quietly, as that is how the numbers run out;
// one that breaks off later is reported and not drawn.
void SvgPathParser::Cubic(char letter, bool smooth)
{
    for (;;) {
        CKTPoint c1;
        CKTPoint c2;
        CKTPoint end;
        if (smooth) {
            if (!ReadPoint(c2, m_relative)) return;
            // After a line or a move m_previous equals m_current, so the control point falls on
            // the current point.
            c1 = SvgReflect(m_previous, m_current);
            if (!ReadPoint(end, m_relative)) return ReportArgument(letter, 2);
        } else {
            if (!ReadPoint(c1, m_relative)) return;
            if (!ReadPoint(c2, m_relative)) return ReportArgument(letter, 2);
            if (!ReadPoint(end, m_relative)) return ReportArgument(letter, 3);
        }
        AddCubic(c1, c2, end);
        // Keeps c2 for a smooth curve that may follow to reflect.
        m_previous = c2;
    }
}

void SvgPathParser::Quadratic(char letter, bool smooth)
{
    for (;;) {
        CKTPoint control;
        CKTPoint end;
        if (smooth) {
            if (!ReadPoint(end, m_relative)) return;
            control = SvgReflect(m_previous, m_current);
        } else {
            if (!ReadPoint(control, m_relative)) return;
            if (!ReadPoint(end, m_relative)) return ReportArgument(letter, 2);
        }
        // Writes the quadratic curve as a cubic one: from (0, 0) to (6, 0) with control (3, 6),
        // the inner points are (2, 4) and (4, 4).
        AddCubic(SvgTowards(m_current, control, kSvgTwoThirds), SvgTowards(end, control, kSvgTwoThirds), end);
        // The quadratic control point is kept, not the cubic ones, since "T" reflects that.
        m_previous = control;
    }
}

void SvgPathParser::Arc(char letter)
{
    for (;;) {
        CKTPoint radii;
        double rotation = 0.0;
        double largeArc = 0.0;
        double sweep = 0.0;
        CKTPoint end;
        // Radii are lengths, so they are not taken from the current point even in a relative
        // command; only the end point is.
        if (!ReadPoint(radii, false)) return;
        if (!ReadNumber(rotation)) return ReportArgument(letter, 2);
        if (!ReadNumber(largeArc)) return ReportArgument(letter, 3);
        if (!ReadNumber(sweep)) return ReportArgument(letter, 4);
        if (!ReadPoint(end, m_relative)) return ReportArgument(letter, 5);
        // A negative radius is read as its size; a zero one draws a straight line.
        Figure().AddArc(end, CKTSize(std::fabs(radii.x), std::fabs(radii.y)), sweep != 0.0 ? TRUE : FALSE,
                        largeArc != 0.0 ? TRUE : FALSE, rotation);
        // For the markers an arc counts as the straight line between its ends.
        ArriveAt(end, m_current, end);
        m_previous = end;
    }
}

void SvgPathParser::Close()
{
    Figure().SetClosed(TRUE);
    // Back to the start of the figure, from where a relative command after the close counts.
    if (Figure().IsStartSet()) m_current = Figure().GetStart();
    m_previous = m_current;
    // A single remaining token cannot draw anything, so no empty figure is added for it.
    if (TokenCount() - m_index < 2) return;
    // What follows without a move starts where the closed figure started.
    NewFigure();
    // The closed figure is now the last but one. The new one takes over its start, so that lines
    // can follow without a move.
    if (m_figures[m_figures.size() - 2]->IsStartSet()) Figure().SetStart(m_current);
}

void SvgPathParser::Bearing()
{
    double angle = 0.0;
    // A letter without a number clears the bearing. Otherwise a relative one adds up: "B 30 b 15"
    // leaves 45.
    if (!ReadNumber(angle)) {
        m_bearing = 0.0;
        return;
    }
    m_bearing = m_relative ? m_bearing + angle : angle;
}

void SvgPathParser::PlaceMarkers(KTSvgPathMarkers& markers) const
{
    // Without a move there is no start point, and the caller's start values stay as they were.
    if (markers.wantStart && !SvgPathIsUnset(m_startMarker)) {
        markers.startPoint = m_startMarker;
        markers.startAngle = SvgPathIsUnset(m_firstDirection)
                                 ? 0.0
                                 : SvgDirectionAngle(m_firstDirection.x - m_startMarker.x,
                                                     m_firstDirection.y - m_startMarker.y);
    }
    if (markers.wantEnd) {
        // If nothing was drawn after the last move, both points are equal and the angle is 0.
        markers.endPoint = m_lastPoint;
        markers.endAngle = SvgDirectionAngle(m_lastPoint.x - m_lastFrom.x, m_lastPoint.y - m_lastFrom.y);
    }
}

}  // namespace

double SvgDirectionAngle(double dx, double dy)
{
    // Decided without atan2, whose answer for a leftward direction is 180 or -180 depending on the
    // sign of the zero. Here it is -180, and two equal points give 0.
    if (dy == 0.0) return dx < 0.0 ? -180.0 : 0.0;
    return std::atan2(dy, dx) * 180.0 / std::numbers::pi;
}

BOOL SvgReadPathData(const CString& text, KTSvgFigures& figures, CStringArray* messages, KTSvgPathMarkers& markers)
{
    figures.clear();
    CString trimmed = text;
    trimmed.Trim(kSvgWhitespace);
    // Blank text leaves no figures and untouched markers. Any other text gives TRUE and at least
    // one figure, even if no command in it could be read.
    if (trimmed.IsEmpty()) return FALSE;
    SvgPathParser parser(trimmed, figures, messages);
    parser.Run();
    parser.PlaceMarkers(markers);
    return TRUE;
}
