-- tables: DContour
-- The outline of a floor span, kept with its quote so that the laying plan
-- of a stored quote can be drawn again: one row per span that has one, the
-- outline document as JSON text (points "contour" in metres, the bearing side
-- "appui", the openings "tremies", "acoustique", "etaye"). The span's joist
-- and block are the line's own (DPoutrel). A row goes with its line: deleted,
-- renumbered and copied with it.

CREATE TABLE DContour (
  "NumeroDevis" VARCHAR(10) NOT NULL,
  "NumeroLigne" INTEGER NOT NULL,
  "Contour" TEXT,
  PRIMARY KEY ("NumeroDevis", "NumeroLigne")
);
