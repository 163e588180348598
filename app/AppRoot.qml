import QtQuick
import Velmoria

Rectangle {
    color: "black"
}
