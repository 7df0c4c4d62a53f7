-- The server's own part of a catalogue's schema (PostgreSQL only), version 2:
-- the history of the price changes, kept by the server itself so that a change
-- made with any client (psql included) is recorded, and the schema version the
-- workstations check before they write.
--
-- Run by a program that makes a catalogue in an empty database, and by
-- scripts/preparer-serveur.sh as the manager role inside its one upgrade
-- transaction. Every statement may run again: a second run changes nothing.

-- Its "already there" notes are not news.
SET LOCAL client_min_messages = warning;

DO $$
DECLARE
  version integer;
BEGIN
  IF to_regclass('"TavoVersion"') IS NOT NULL THEN
    EXECUTE 'SELECT max("Version") FROM "TavoVersion"' INTO version;
    IF version > 2 THEN
      RAISE EXCEPTION 'Le catalogue de ce serveur est à la version % de son schéma, plus récente que la version 2 de ce script : mettez à jour le dépôt des outils avant de préparer ce serveur.', version;
    END IF;
  END IF;
END $$;

CREATE TABLE IF NOT EXISTS "HistoriquePrix" (
  "NomTable" VARCHAR(30) NOT NULL,
  "Produit" VARCHAR(100),
  "Champ" VARCHAR(60) NOT NULL,
  "AncienneValeur" DOUBLE PRECISION,
  "NouvelleValeur" DOUBLE PRECISION,
  "Role" VARCHAR(63) NOT NULL,
  "DateHeure" VARCHAR(19) NOT NULL,
  rowid BIGSERIAL
);
CREATE INDEX IF NOT EXISTS "HistoriquePrix_Date" ON "HistoriquePrix" ("DateHeure");

-- One row per price or discount changed, added or removed. The function runs
-- with its owner's rights (the manager), so that the history is written
-- whoever changes a price, while the workstations may only read it; the role
-- recorded is the one that connected (session_user), not the owner.
CREATE OR REPLACE FUNCTION tavo_historique_prix() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path FROM CURRENT AS $$
DECLARE
  ancien jsonb := CASE WHEN TG_OP <> 'INSERT' THEN to_jsonb(OLD) END;
  nouveau jsonb := CASE WHEN TG_OP <> 'DELETE' THEN to_jsonb(NEW) END;
  ligne jsonb := coalesce(nouveau, ancien);
  champ text;
  avant double precision;
  apres double precision;
BEGIN
  FOR champ IN SELECT jsonb_object_keys(ligne) LOOP
    CONTINUE WHEN champ !~* '^(Prix|Remise|Taux)';
    avant := (ancien ->> champ)::double precision;
    apres := (nouveau ->> champ)::double precision;
    CONTINUE WHEN avant IS NOT DISTINCT FROM apres;
    INSERT INTO "HistoriquePrix" ("NomTable", "Produit", "Champ", "AncienneValeur", "NouvelleValeur", "Role",
                                  "DateHeure")
    VALUES (TG_TABLE_NAME, left(ligne ->> TG_ARGV[0], 100), champ, avant, apres, session_user,
            to_char(now(), 'YYYY-MM-DD HH24:MI:SS'));
  END LOOP;
  RETURN NULL;
END $$;
REVOKE ALL ON FUNCTION tavo_historique_prix() FROM PUBLIC;

-- The price tables and the field that names their product.
DO $$
DECLARE
  t record;
BEGIN
  FOR t IN
    SELECT c.relname, k.cle
    FROM (VALUES ('PPOUTREL', 'Type'), ('PENTBET', 'Designation'), ('PENTPOL', 'Designation'),
                 ('PENTAUT', 'Designation'), ('PPOUTRE', 'Type'), ('PPRELINT', 'Type'),
                 ('PTRANSP', 'Designation'), ('PTAXES', 'Taxes')) AS k(nom, cle)
    JOIN pg_class c ON upper(c.relname) = k.nom AND c.relkind = 'r'
                   AND c.relnamespace = current_schema()::regnamespace
  LOOP
    EXECUTE format('DROP TRIGGER IF EXISTS tavo_historique_prix ON %I', t.relname);
    EXECUTE format('CREATE TRIGGER tavo_historique_prix AFTER INSERT OR UPDATE OR DELETE ON %I '
                   'FOR EACH ROW EXECUTE FUNCTION tavo_historique_prix(%L)', t.relname, t.cle);
  END LOOP;
END $$;

CREATE TABLE IF NOT EXISTS "TavoVersion" ("Version" INTEGER NOT NULL);
DELETE FROM "TavoVersion";
INSERT INTO "TavoVersion" ("Version") VALUES (2);
