#!/usr/bin/env python3
"""Writes seed descriptions for fuzz_visual_build into the folder given: the
kinds the visual control tests build (gauges with sub-gauges, a diagram with
routed connectors, a tag cloud, a tree map, a tile board, a chart, hosted
controls) and a tile board's stored layout text."""
import os
import sys

folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)


def element(kind, rest=""):
    return "<ELEMENT><ELEMENT_NAME>" + kind + "</ELEMENT_NAME>" + rest + "</ELEMENT>"


def document(elements, container=""):
    return ("<DAVI_CONTAINER><HEADER><VERSION>1</VERSION></HEADER><CONTAINER><ELEMENT_NAME>Container</ELEMENT_NAME>"
            "<RECT>100, 50, 700, 550</RECT>" + container + "<ELEMENTS>" + elements + "</ELEMENTS></CONTAINER>"
            "</DAVI_CONTAINER>")


DATE = element("NumericDateTimeIndicator", "<RECT>0, 0, 50, 20</RECT><POS>2</POS><DATETIME_STYLE>0</DATETIME_STYLE>")
GAUGES = (element("CircularGauge", "<RECT>10, 10, 160, 160</RECT><SCALES><SCALE><FINISH>200</FINISH></SCALE></SCALES>"
                  "<POINTERS><POINTER><DATA_NAME>PointerCircular</DATA_NAME><DATA_VALUE>120</DATA_VALUE></POINTER>"
                  "</POINTERS><RANGES><RANGE><START_VALUE>150</START_VALUE><FINISH_VALUE>200</FINISH_VALUE></RANGE>"
                  "</RANGES><ELEMENTS>" + element("NumericIndicator", "<RECT>10, 10, 60, 40</RECT><POS>1</POS>") +
                  DATE + "</ELEMENTS>")
          + element("AnalogClock", "<RECT>170, 10, 290, 130</RECT><DATE_INDEX>0</DATE_INDEX><ELEMENTS>" + DATE +
                    "</ELEMENTS>")
          + element("Knob", "<RECT>300, 10, 380, 90</RECT><POINTERS><POINTER><DATA_NAME>PointerKnob</DATA_NAME>"
                    "<DATA_VALUE>30</DATA_VALUE></POINTER></POINTERS>")
          + element("LinearGauge", "<RECT>10, 170, 210, 220</RECT><VERTICAL>TRUE</VERTICAL>")
          + element("CircularProgressIndicator", "<RECT>390, 10, 450, 70</RECT><MARQUEE>TRUE</MARQUEE>")
          + element("DigitalClock", "<RECT>220, 240, 340, 270</RECT><ANIMATION_TIME>300</ANIMATION_TIME>")
          + element("ColorIndicator", "<RECT>350, 170, 380, 200</RECT>")
          + element("TextIndicator", "<RECT>10, 230, 110, 254</RECT><DATA_VALUE>Output 1</DATA_VALUE>")
          + element("Switch", "<RECT>170, 230, 210, 250</RECT><DATA_VALUE>TRUE</DATA_VALUE>")
          + element("Frame", "<RECT>5, 5, 405, 305</RECT><FRAME_SIZE>2.75</FRAME_SIZE>")
          + element("Image", "<RECT>120, 230, 160, 270</RECT><IMAGE><PATH>/nonexistent.png</PATH></IMAGE>"))
OTHERS = (element("TagCloud", "<RECT>10, 280, 160, 360</RECT><DATA_OBJECTS><DATA_OBJECT><VALUE>3</VALUE>"
                  "<LABEL>mux</LABEL></DATA_OBJECT></DATA_OBJECTS>")
          + element("TreeMap", "<RECT>170, 280, 320, 360</RECT><ROOT><NAME>TreeMapGroup</NAME><NODES><NODE>"
                    "<NAME>TreeMapGroup</NAME><LABEL>a</LABEL><NODES><NODE><NAME>TreeMapNode</NAME><VALUE>2</VALUE>"
                    "</NODE></NODES></NODE></NODES></ROOT>")
          + element("Chart", "<RECT>10, 370, 210, 490</RECT><CATEGORY>2</CATEGORY>")
          + element("ControlEdit", "<RECT>220, 370, 340, 394</RECT><TEXT_VALUE>239.1.1.1</TEXT_VALUE>")
          + element("ControlGrid", "<RECT>350, 370, 550, 470</RECT>"))
TILES = ("<ELEMENT_NAME>WinUITiles</ELEMENT_NAME><RECT>0, 0, 200, 120</RECT><CAPTION>Inputs</CAPTION>"
         "<CAPTION_BUTTONS><CAPTION_BUTTON><ID_CMD>40001</ID_CMD></CAPTION_BUTTON></CAPTION_BUTTONS>"
         "<GROUP_CAPTIONS><GROUP_CAPTION><TEXT_NAME>Live</TEXT_NAME><GROUP>0</GROUP></GROUP_CAPTION></GROUP_CAPTIONS>"
         "<TILES><TILE><TEXT_NAME>Studio</TEXT_NAME><BADGE_NUMBER>4</BADGE_NUMBER><TYLE_TYPE>1</TYLE_TYPE>"
         "<VIEW><RTC_NAME>CWnd</RTC_NAME><TEXT_VIEW>Studio</TEXT_VIEW></VIEW></TILE>"
         "<TILE><RTC_NAME>CKTWinUITilesCaptionButton</RTC_NAME><TEXT_NAME>Backup</TEXT_NAME><GROUP>1</GROUP></TILE>"
         "</TILES>")


def anchor(item, port, x, y):
    ident = "<OBJECT_ID><VALUE>%d</VALUE></OBJECT_ID><CONNECTION_ID>%d</CONNECTION_ID>" % (item, port) if item else ""
    return "<ANCHOR>" + ident + "<POINT>%d, %d</POINT></ANCHOR>" % (x, y)


def shape(item, rect):
    return element("DiagramShape", "<RECT>" + rect + "</RECT><ITEM_ID><VALUE>%d</VALUE></ITEM_ID>" % item)


DIAGRAM = (shape(1, "10, 10, 50, 40") + shape(2, "110, 60, 150, 90") + shape(2, "10, 110, 50, 140")
           + element("DiagramTable", "<RECT>200, 10, 330, 150</RECT><CAPTION>TRUE</CAPTION>")
           + element("DiagramConnector", "<ANCHORS>" + anchor(1, 11, 50, 25) + anchor(0, 0, 80, 40)
                     + anchor(2, 10, 110, 75) + "</ANCHORS>")
           + element("DiagramConnectorElbow", "<ANCHORS>" + "".join(anchor(1, 11, 50, 25 + i) for i in range(7))
                     + "</ANCHORS>")
           + element("DiagramConnectorShelf", "<ANCHORS>" + anchor(3, 11, 50, 125) + anchor(99, 10, 110, 75)
                     + "</ANCHORS>"))

seeds = {
    "gauges.xml": document(GAUGES),
    "others.xml": document(OTHERS, "<DPI>144</DPI><SCROLLBARS><ENABLE>TRUE</ENABLE></SCROLLBARS>"),
    "diagram.xml": document(DIAGRAM),
    "tiles.xml": document(element("WinUITiles", TILES[len("<ELEMENT_NAME>WinUITiles</ELEMENT_NAME>"):])),
    "layout.txt": TILES,
}
for name, text in seeds.items():
    with open(os.path.join(folder, name), "wb") as f:
        f.write(text.encode("utf-8"))
