// Operator page: lists the audio level controllers and their services, shows each
// level and sets it through the JSON API. Texts from the broadcast go in as text only.
'use strict';

const stateLine = document.getElementById('state');
const list = document.getElementById('controllers');

// Requests are resolved against the page's origin and path, never its whole URL: a page
// opened as http://user:password@host/ (kiosks, wall displays) may not fetch a URL that
// carries credentials, and the browser sends what it learnt at login by itself.
function apiUrl(params) {
  const url = new URL('json.htm', window.location.origin + window.location.pathname);
  url.search = new URLSearchParams(params).toString();
  return url.href;
}

async function api(params) {
  const response = await fetch(apiUrl(params), { cache: 'no-store' });
  if (!response.ok)
    throw new Error('HTTP ' + response.status);
  return response.json();
}

function cell(row, text, className) {
  const td = document.createElement('td');
  td.textContent = text;
  if (className)
    td.className = className;
  row.appendChild(td);
  return td;
}

async function readLevel(tsRef, pid, target) {
  const reply = await api({ command: 'getAudioLevel', TSRef: tsRef, PID: pid });
  target.textContent = reply.status === 'OK' ? String(reply.level) : '?';
}

async function setLevel(tsRef, pid, input, target) {
  const level = parseInt(input.value, 10);
  if (Number.isNaN(level) || level < -128 || level > 127) {
    stateLine.textContent = 'A level lies between -128 and 127.';
    stateLine.className = 'error';
    return;
  }
  const reply = await api({ command: 'setAudioLevel', TSRef: tsRef, PID: pid, Level: level });
  stateLine.textContent = reply.status === 'OK' ? 'Level set.' : 'The level was not set.';
  stateLine.className = reply.status === 'OK' ? '' : 'error';
  await readLevel(tsRef, pid, target);
}

function pidRow(controller, pid) {
  const row = document.createElement('tr');
  row.dataset.tsref = controller.ID;
  row.dataset.pid = pid.ID;
  cell(row, String(pid.ID));
  cell(row, pid.Name, 'service');
  cell(row, pid.Language);
  const level = cell(row, '…', 'level');
  const editor = document.createElement('td');
  const input = document.createElement('input');
  input.type = 'number';
  input.min = -128;
  input.max = 127;
  input.value = 0;
  const button = document.createElement('button');
  button.type = 'button';
  button.textContent = 'Set';
  button.addEventListener('click', () => setLevel(controller.ID, pid.ID, input, level));
  editor.append(input, button);
  row.appendChild(editor);
  readLevel(controller.ID, pid.ID, level).then(() => {
    if (level.textContent !== '?')
      input.value = level.textContent;
  });
  return row;
}

function controllerSection(controller) {
  const section = document.createElement('section');
  section.className = 'alc';
  const title = document.createElement('h2');
  title.textContent = controller.Name + ' (output ' + controller.ID + ', ' + controller.OutputDevice + ')';
  const table = document.createElement('table');
  const head = table.createTHead().insertRow();
  for (const name of ['PID', 'Service', 'Language', 'Level', 'New level'])
    head.appendChild(Object.assign(document.createElement('th'), { textContent: name }));
  const body = table.createTBody();
  for (const pid of controller.PID || [])
    body.appendChild(pidRow(controller, pid));
  section.append(title, table);
  return section;
}

async function load() {
  list.replaceChildren();
  try {
    const reply = await api({ command: 'getALCSetup' });
    const controllers = reply.result || [];
    stateLine.textContent = controllers.length ? '' : 'No audio level controller is running.';
    stateLine.className = '';
    for (const controller of controllers)
      list.appendChild(controllerSection(controller));
    document.body.dataset.loaded = 'yes';
  } catch (error) {
    stateLine.textContent = 'The server did not answer: ' + error.message;
    stateLine.className = 'error';
  }
}

document.getElementById('reload').addEventListener('click', load);
load();
