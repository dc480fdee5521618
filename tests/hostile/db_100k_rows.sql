-- Control 1 with 100,000 devices of 100-character names (more than the
-- page's store holds), control 2 with 100,000 formulas.
insert into ControlInfo values (1, 'Много устройств'), (2, 'Много формул');
insert into LoopInfo values (1, 1);
insert into LoopListInfo
  with recursive n(i) as (select 0 union all select i + 1 from n where i < 99999)
  select 1, printf('01%d%05d01', i / 100000, i), printf('%-100d', i) from n;
insert into LinkageFormulaListInfo (ControlID, LinkageFormula, GasLinkage)
  with recursive n(i) as (select 0 union all select i + 1 from n where i < 99999)
  select 2, printf('0120%06d0100=01203002050100', i), 0 from n;
