# Prints the model-space entities of a DXF file that the plug-in's tests check, one a line, as a real DXF
# reader (ezdxf) sees them: "POINT x y z", "LINE x1 y1 z1 x2 y2 z2", "MTEXT x y z text".
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
for entity in doc.modelspace():
    kind = entity.dxftype()
    if kind == "POINT":
        print("POINT %.6f %.6f %.6f" % tuple(entity.dxf.location))
    elif kind == "LINE":
        print("LINE %.6f %.6f %.6f %.6f %.6f %.6f" % (tuple(entity.dxf.start) + tuple(entity.dxf.end)))
    elif kind == "MTEXT":
        print("MTEXT %.6f %.6f %.6f %s" % (tuple(entity.dxf.insert) + (entity.text,)))
