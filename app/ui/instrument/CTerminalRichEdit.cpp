/*
 * Appends terminal traffic to a read-only text pane. Received bytes and sent texts are decoded
 * differently but meet in AppendWithControlChars, where KaTerminalFormatter splits them into runs
 * and each run gets its colours and size. The formatter keeps state between calls, so text and
 * formatter have to be cleared together.
 */
#include "app/ui/instrument/CTerminalRichEdit.h"

#include "core/util/KaTextCodec.h"

#include <QScrollBar>
#include <QTextCharFormat>
#include <QTextCursor>

namespace {

// 195 twips of text, 135 twips of control names raised by 20 twips; 20 twips make a point.
constexpr double kTextPoints = 195 / 20.0;
constexpr double kNamePoints = 135 / 20.0;
constexpr double kRaisePoints = 20 / 20.0;

QColor Color(unsigned rgb)
{
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

} // namespace

CTerminalRichEdit::CTerminalRichEdit(QWidget* parent) : QTextEdit(parent)
{
    setReadOnly(true);
    // With undo on, the document would record each insertion and grow with the traffic.
    setUndoRedoEnabled(false);
    setAcceptRichText(false);
    QPalette colours = palette();
    // The text colours are fixed and dark, so the background must not follow a dark system theme.
    colours.setColor(QPalette::Base, Qt::white);
    setPalette(colours);
}

void CTerminalRichEdit::AppendReceivedByte(unsigned char byte)
{
    const char c = static_cast<char>(byte);
    AppendWithControlChars(KaAnsiToWide(std::string_view(&c, 1)), KaTerminalFormatter::Kind::Received);
}

void CTerminalRichEdit::AppendSentText(std::string_view text)
{
    AppendWithControlChars(string2wstring(std::string(text)), KaTerminalFormatter::Kind::Sent);
}

void CTerminalRichEdit::AppendWithControlChars(std::wstring_view text, KaTerminalFormatter::Kind kind)
{
    // A cursor of its own at the document's end, so text is appended there wherever the user's
    // cursor stands.
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat plain;
    plain.setFontFamilies({QStringLiteral("Courier New"), QStringLiteral("monospace")});
    plain.setFontStyleHint(QFont::Monospace);
    plain.setFontWeight(QFont::Bold);
    plain.setFontPointSize(kTextPoints);
    plain.setBackground(Qt::white);
    for (const KaTerminalFormatter::Run& run : m_formatter.Append(text, kind)) {
        QTextCharFormat format = plain;
        switch (run.kind) {
        case KaTerminalFormatter::Kind::Sent:
            format.setForeground(Color(SentColor));
            break;
        case KaTerminalFormatter::Kind::Received:
            format.setForeground(Color(ReceivedColor));
            break;
        case KaTerminalFormatter::Kind::ControlName: {
            format.setForeground(Qt::white);
            format.setBackground(Qt::black);
            format.setFontPointSize(kNamePoints);
            // 1 point of 6.75 is about 14.8 percent.
            format.setBaselineOffset(kRaisePoints / kNamePoints * 100); // percent of the font's height
            break;
        }
        case KaTerminalFormatter::Kind::LineBreak:
            cursor.insertBlock();
            continue;
        }
        cursor.insertText(QString::fromStdWString(run.text), format);
    }
    // While the pane has the focus it is not scrolled, so someone reading or selecting further up
    // is not pulled to the end.
    if (!hasFocus())
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void CTerminalRichEdit::Clear()
{
    clear();
    m_formatter = KaTerminalFormatter();
}
