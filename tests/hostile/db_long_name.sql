-- Two controls, the first named by 500,000 Cyrillic letters (1 MB of UTF-8).
insert into ControlInfo values (1, replace(hex(zeroblob(500000)), '00', 'Я')), (2, 'Короткое');
