# Prints the model-space entities of a DXF file that the plug-in's tests check, one a line, as a real DXF
# reader (ezdxf) sees them: "POINT x y z", "LINE x1 y1 z1 x2 y2 z2", "MTEXT x y z text", "TEXT x y z layer text"
# (the alignment point and "centred" for a text centred on it; then its extrusion unless it is exactly (0, 0, 1)),
# "LWPOLYLINE layer n x1 y1 z1 ...", "POLYLINE layer n x1 y1 z1 ..." (vertices in world coordinates; "closed"
# after them for a closed one),
# "ARC layer cx cy cz r sx sy sz ex ey ez" (centre, radius, start and end point in world coordinates).
# With --text-directions after the file, "MTEXT x y z dx dy dz attachment text" (the text's direction in world
# coordinates and its attachment point, 1 top left to 9 bottom right).
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
directions = "--text-directions" in sys.argv[2:]
for entity in doc.modelspace():
    kind = entity.dxftype()
    if kind == "POINT":
        print("POINT %.6f %.6f %.6f" % tuple(entity.dxf.location))
    elif kind == "LINE":
        print("LINE %.6f %.6f %.6f %.6f %.6f %.6f" % (tuple(entity.dxf.start) + tuple(entity.dxf.end)))
    elif kind == "MTEXT" and directions:
        direction = entity.get_text_direction()
        print("MTEXT %.6f %.6f %.6f %.6f %.6f %.6f %d %s" % (tuple(entity.dxf.insert) + tuple(direction) +
                                                       (entity.dxf.attachment_point, entity.text)))
    elif kind == "MTEXT":
        print("MTEXT %.6f %.6f %.6f %s" % (tuple(entity.dxf.insert) + (entity.text,)))
    elif kind == "TEXT":
        # A text centred on its alignment point stands there; the extrusion is shown unless it is (0, 0, 1).
        centred = entity.dxf.halign == 1 and entity.dxf.valign == 2
        at = entity.ocs().to_wcs(entity.dxf.align_point if centred else entity.dxf.insert)
        extrusion = tuple(entity.dxf.extrusion)
        print("TEXT %.6f %.6f %.6f %s %s%s%s" % (tuple(at) + (entity.dxf.layer, entity.dxf.text,
                                                " centred" if centred else "",
                                                "" if extrusion == (0, 0, 1) else
                                                " extrusion %.17g %.17g %.17g" % extrusion)))
    elif kind == "LWPOLYLINE":
        points = list(entity.vertices_in_wcs())
        print("LWPOLYLINE %s %d %s%s" % (entity.dxf.layer, len(points),
                                         " ".join("%.6f %.6f %.6f" % tuple(p) for p in points),
                                         " closed" if entity.closed else ""))
    elif kind == "POLYLINE":
        points = [entity.ocs().to_wcs(p) if entity.is_2d_polyline else p for p in entity.points()]
        print("POLYLINE %s %d %s%s" % (entity.dxf.layer, len(points),
                                       " ".join("%.6f %.6f %.6f" % tuple(p) for p in points),
                                       " closed" if entity.is_closed else ""))
    elif kind == "ARC":
        ocs = entity.ocs()
        print("ARC %s %.6f %.6f %.6f %.6f %.6f %.6f %.6f %.6f %.6f %.6f" % (
            (entity.dxf.layer,) + tuple(ocs.to_wcs(entity.dxf.center)) + (entity.dxf.radius,) +
            tuple(entity.start_point) + tuple(entity.end_point)))
