-- tables: Devis, DPoutrel, DPoutre, DPrelint, TmpForme
-- Price studies ("études de prix") of beam-and-block floors: one header per
-- quote and its floor spans, stock beams and lintels, and the shapes of the
-- surface calculator per span. The demonstration catalogue has no quote.
--
-- A quote number is unique: two programs creating a quote at the same moment
-- cannot both store the same number (the second one takes the next number).
-- A line is identified by its quote and its line number; the lines of a quote
-- are read in the order of their numbers.
-- FamilleEntrevous records the family the span's block was chosen from
-- (0 concrete, 1 polystyrene, 2 other), so that the block is always looked up
-- in its own family.

CREATE TABLE Devis (
  "NumeroDevis" VARCHAR(10) NOT NULL PRIMARY KEY,
  "Chantier" VARCHAR(255),
  "Lieu" VARCHAR(255),
  "Entreprise" VARCHAR(255),
  "TonnageReel" DOUBLE,
  "TranspForfait" SMALLINT,
  "Forfait" VARCHAR(15),
  "Zone" VARCHAR(10),
  "PrixTonneTransp" DOUBLE,
  "TotalTransp" DOUBLE,
  "MontantTPF" DOUBLE,
  "TotalHT" DOUBLE,
  "MontantTVA" DOUBLE,
  "TotalTTC" DOUBLE
);

CREATE TABLE DPoutrel (
  "NumeroDevis" VARCHAR(10) NOT NULL,
  "NumeroLigne" INTEGER NOT NULL,
  "NomTravee" VARCHAR(50),
  "Surface" DOUBLE,
  "TypePoutrelle" VARCHAR(10),
  "PuPoutrelle" DOUBLE,
  "RemisePoutrelle" DOUBLE,
  "TypeEntrevous" VARCHAR(15),
  "PuEntrevous" DOUBLE,
  "RemiseEntrevous" DOUBLE,
  "Jumelee" SMALLINT,
  "EntrevousBeton" SMALLINT,
  "PrixUnitaire" DOUBLE,
  "PrixHT" DOUBLE,
  "PoidsM2" DOUBLE,
  "PoidsTravee" DOUBLE,
  "PrixEntrevous" DOUBLE,
  "FamilleEntrevous" SMALLINT,
  PRIMARY KEY ("NumeroDevis", "NumeroLigne")
);

CREATE TABLE DPoutre (
  "NumeroDevis" VARCHAR(10) NOT NULL,
  "NumeroLigne" SMALLINT NOT NULL,
  "LongueurPoutre" DOUBLE,
  "NbPoutre" INTEGER,
  "LongueurTotalePoutre" DOUBLE,
  "TypePoutre" VARCHAR(15),
  "PuPoutre" DOUBLE,
  "RemisePoutre" DOUBLE,
  "PuHTPoutre" DOUBLE,
  "PrixHTPoutre" DOUBLE,
  "PoidsUnitairePoutre" DOUBLE,
  "PoidsPoutre" DOUBLE,
  PRIMARY KEY ("NumeroDevis", "NumeroLigne")
);

CREATE TABLE DPrelint (
  "NumeroDevis" VARCHAR(10) NOT NULL,
  "NumeroLigne" SMALLINT NOT NULL,
  "LongueurPrelinteaux" DOUBLE,
  "NbPrelinteaux" INTEGER,
  "LongueurTotalePrelinteaux" DOUBLE,
  "TypePrelinteaux" VARCHAR(15),
  "PuPrelinteaux" DOUBLE,
  "RemisePrelinteaux" DOUBLE,
  "PuHTPrelinteaux" DOUBLE,
  "PrixHTPrelinteaux" DOUBLE,
  "PoidsUnitaire" DOUBLE,
  "PoidsPrelinteaux" DOUBLE,
  PRIMARY KEY ("NumeroDevis", "NumeroLigne")
);

CREATE TABLE TmpForme (
  "NumDevis" VARCHAR(10) NOT NULL,
  "NumLigne" INTEGER NOT NULL,
  "NumForme" INTEGER NOT NULL,
  "Forme" VARCHAR(20),
  "L1" VARCHAR(20),
  "L2" VARCHAR(20),
  "L3" VARCHAR(20),
  "L4" VARCHAR(20),
  "Surface" DOUBLE,
  PRIMARY KEY ("NumDevis", "NumLigne", "NumForme")
);
