/* Clerestine's skin: a calm blue-grey window with light panels, blue push buttons and a
   green start button. A Qt style sheet; the sizes and fonts of the controls stay as designed. */

QWidget#Form1 {
    background-color: #e6ebf2;
}

QGroupBox {
    background-color: #f8fafd;
    border: 1px solid #c2cedc;
    border-radius: 6px;
    margin-top: 8px;
    color: #1f3864;
}

QGroupBox::title {
    subcontrol-origin: margin;
    subcontrol-position: top left;
    left: 10px;
    padding: 0px 5px;
    color: #1f3864;
    background-color: #e6ebf2;
    border-radius: 3px;
}

/* The frame around the output folder box has no caption and no border of its own. */
QGroupBox#Frame3 {
    border: none;
    background-color: transparent;
    margin-top: 0px;
}

/* Opaque, in the panels' own colour: the indicators are drawn on it. */
QCheckBox, QRadioButton {
    background-color: #f8fafd;
    color: #1b2330;
    spacing: 6px;
}

QCheckBox:disabled, QRadioButton:disabled {
    color: #8a97a6;
}

QPushButton {
    color: #ffffff;
    border: 1px solid #1d4f85;
    border-radius: 5px;
    padding: 1px 10px;
    background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #4f95dc, stop: 1 #2d69ae);
}

QPushButton:hover {
    background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #66a8ea, stop: 1 #3878c0);
}

QPushButton:pressed {
    background-color: #255a97;
}

QPushButton:focus {
    border: 1px solid #f2b134;
}

QPushButton:disabled {
    color: #eef2f6;
    border-color: #93a4b7;
    background-color: #aab9ca;
}

QPushButton#PushButton7 {
    border-color: #1e6e47;
    background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #4cb884, stop: 1 #2a8a5b);
}

QPushButton#PushButton7:hover {
    background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #5fcb96, stop: 1 #33986a);
}

QPushButton#PushButton7:pressed {
    background-color: #23774e;
}

QTreeView#ListView1 {
    background-color: #ffffff;
    color: #1b2330;
    border: 1px solid #9fb3c8;
    border-radius: 4px;
    selection-background-color: #2d69ae;
    selection-color: #ffffff;
}

QHeaderView {
    border: none;
    background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #f5f8fc, stop: 1 #dce4ee);
}

QHeaderView::section {
    color: #1f3864;
    border: none;
    border-bottom: 1px solid #9fb3c8;
    padding: 3px 6px;
    background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #f5f8fc, stop: 1 #dce4ee);
}

QLineEdit {
    color: #1b2330;
    background-color: #ffffff;
    border: 1px solid #9fb3c8;
    border-radius: 4px;
    padding: 1px 6px;
    selection-background-color: #2d69ae;
}

QLineEdit:focus {
    border: 1px solid #2d69ae;
}

QLineEdit:disabled {
    color: #8a97a6;
    background-color: #eef1f5;
}

QProgressBar {
    color: #1f3864;
    background-color: #ffffff;
    border: 1px solid #9fb3c8;
    border-radius: 5px;
    text-align: center;
}

QProgressBar::chunk {
    border-radius: 4px;
    background-color: qlineargradient(x1: 0, y1: 0, x2: 1, y2: 0, stop: 0 #5cc08e, stop: 1 #2a8a5b);
}

QToolTip {
    color: #1b2330;
    background-color: #fdfbe9;
    border: 1px solid #c9b96a;
    padding: 3px;
}
